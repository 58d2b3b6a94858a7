// The plot window in the main window: opening up to the limit, the form, scale, lin/log and
// channel buttons, the operator's zoom kept per form, the plot menu, reopening with the project,
// and the live plots on the simulated analyzer.

#include "display/frm_display.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <cmath>

#include "app/config_dialog_steps.h"
#include "app/main_window_rig.h"
#include "display/graph_view.h"

using namespace veltrim;
using test::MainWindowRig;

namespace {

constexpr int kAccelerometerChannel = 2;  // a new project's one response channel

struct PlotRig : MainWindowRig {
    PlotRig() {
        window->show();
        window->StartUp();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    // The window the new project's layout opened at start-up.
    frmDisplay* Plot() const { return window->PlotWindows().front(); }
    QToolButton* Button(const char* name) const { return Plot()->findChild<QToolButton*>(name); }
    // The one button of a group that shows.
    QString VisibleOf(const char* prefix, int first, int last) const {
        QString shown;
        for (int k = first; k <= last; ++k) {
            const QString name = QString("%1_%2").arg(prefix).arg(k);
            if (Plot()->findChild<QToolButton*>(name)->isVisibleTo(Plot())) shown += name;
        }
        return shown;
    }
    double MaxValue(int channel) const { return g.Setup.Channels.MaxValue[channel - 1]; }
};

QCPCurve* PolarPoints(frmDisplay* plot) {
    return qobject_cast<QCPCurve*>(plot->Graph(kPolarPlot)->plottable(0));
}

class FrmDisplayTest : public QObject {
    Q_OBJECT

  private slots:
    void OpensWithItsSlotsFormAndChannelUpToTheLimit() {
        PlotRig rig;
        QCOMPARE(rig.window->PlotWindows().size(), std::size_t(1));
        frmDisplay* plot = rig.Plot();
        QCOMPARE(plot->windowTitle(), QString("Polar Display"));
        QCOMPARE(plot->WindowSlot(), 1);
        QCOMPARE(plot->SelectedChannel(), kAccelerometerChannel);
        QVERIFY(!rig.Button("cmdChnl_0")->isEnabled());  // the tach
        QVERIFY(rig.Button("cmdChnl_1")->isEnabled());
        QVERIFY(rig.Plot()->findChild<QLabel*>("lblDEG_0")->isVisible());

        for (int n = 2; n <= 8; ++n) {
            rig.window->findChild<QToolButton*>("cmdTB_12")->click();
            QCOMPARE(rig.window->PlotWindows().back()->WindowSlot(), n);
        }
        QVERIFY(rig.messages.texts.empty());
        rig.window->findChild<QAction*>("mnuWindowAddPlot")->trigger();
        QCOMPARE(rig.window->PlotWindows().size(), std::size_t(8));
        QCOMPARE(
            rig.messages.texts.back(),
            std::string("Unable to create an additional Plot Window.\n(MAX:  8 Plot Windows)"));

        // Closing one frees its count, so the next one opens again.
        rig.window->PlotWindows().back()->parentWidget()->close();
        QTRY_COMPARE(rig.window->PlotWindows().size(), std::size_t(7));
        QCOMPARE(rig.g.Layout.PlotWindowCount, 7);
    }

    void FormScaleAndLinLogButtonsStepThroughTheirRings() {
        PlotRig rig;
        frmDisplay* plot = rig.Plot();
        QCOMPARE(rig.VisibleOf("cmdPlotType", 1, 3), QString("cmdPlotType_1"));
        QCOMPARE(rig.VisibleOf("cmdScale", 1, 3), QString("cmdScale_1"));
        // Outside the spectrum the "Linear Scale" button shows, disabled.
        QCOMPARE(rig.VisibleOf("cmdLinLog", 0, 1), QString("cmdLinLog_0"));
        QVERIFY(!rig.Button("cmdLinLog_0")->isEnabled());

        rig.Button("cmdPlotType_1")->click();
        QCOMPARE(plot->windowTitle(), QString("Time Display"));
        QVERIFY(plot->Graph(kTimePlot)->isVisible());
        QVERIFY(!plot->Graph(kPolarPlot)->isVisible());
        QVERIFY(!plot->findChild<QLabel*>("lblDIV")->isVisible());
        QCOMPARE(rig.g.Layout.PlotType[0], kTimePlot);
        QCOMPARE(rig.VisibleOf("cmdLinLog", 0, 1), QString("cmdLinLog_0"));
        QVERIFY(!rig.Button("cmdLinLog_0")->isEnabled());

        rig.Button("cmdPlotType_2")->click();
        QCOMPARE(plot->windowTitle(), QString("Spectrum Display"));
        // A linear spectrum offers the log axis.
        QCOMPARE(rig.VisibleOf("cmdLinLog", 0, 1), QString("cmdLinLog_1"));
        rig.Button("cmdLinLog_1")->click();
        QVERIFY(plot->LogAxis());
        QCOMPARE(plot->Graph(kSpectrumPlot)->yAxis->scaleType(), QCPAxis::stLogarithmic);
        QCOMPARE(rig.VisibleOf("cmdLinLog", 0, 1), QString("cmdLinLog_0"));
        QVERIFY(rig.Button("cmdLinLog_0")->isEnabled());

        rig.Button("cmdPlotType_3")->click();  // back to polar: "Linear Scale", disabled
        QCOMPARE(plot->windowTitle(), QString("Polar Display"));
        QVERIFY(!rig.Button("cmdLinLog_0")->isEnabled());
        // ...and to the spectrum again, still logarithmic: "Linear Scale", enabled.
        rig.Button("cmdPlotType_1")->click();
        rig.Button("cmdPlotType_2")->click();
        QCOMPARE(rig.VisibleOf("cmdLinLog", 0, 1), QString("cmdLinLog_0"));
        QVERIFY(rig.Button("cmdLinLog_0")->isEnabled());

        for (int expected : {kAutoScale, kUserScale, kInstrumentScale}) {
            rig.VisibleOf("cmdScale", 1, 3);
            plot->findChild<QToolButton*>(QString("cmdScale_%1").arg(plot->Scale()))->click();
            QCOMPARE(int(plot->Scale()), expected);
            QCOMPARE(rig.VisibleOf("cmdScale", 1, 3), QString("cmdScale_%1").arg(expected));
        }
    }

    void PolarScalesFollowTheChannelWhileNoRunIsStored() {
        PlotRig rig;
        frmDisplay* plot = rig.Plot();
        const double maxValue = rig.MaxValue(kAccelerometerChannel);  // 2 g
        auto span = [&] { return plot->Graph(kPolarPlot)->xAxis->range().upper; };
        QCOMPARE(span(), maxValue);  // instrument scale: +-MaxValue
        rig.Button("cmdScale_1")->click();
        QCOMPARE(span(), 1.1 * maxValue);  // auto scale of empty runs: +-1.1 MaxValue
        // R = 2.2 * sqrt(2) = 3.11; 3.11 / 6 = 0.52 -> 5.2 * 10^-1 -> 5: step 0.5
        QVERIFY(plot->findChild<QLabel*>("lblDIV")->text().startsWith(".5000 "));
        QVERIFY(plot->findChild<QLabel*>("lblDIV")->text().endsWith("/div"));

        // A tach at 0 degrees puts "0" on the top edge, in the middle.
        const QRect square = plot->Graph(kPolarPlot)->geometry();
        const QRect zero = plot->findChild<QLabel*>("lblDEG_0")->geometry();
        QCOMPARE(zero.top(), square.top());
        QVERIFY(std::abs(zero.center().x() - square.center().x()) <= 1);
    }

    void ChannelButtonsChooseTheChannelAndRememberIt() {
        PlotRig rig;
        rig.g.SetChannelType(3, kVelocity);
        rig.Plot()->SetupDisplay();  // as after a configuration change
        rig.Plot()->SetupGridData();
        QVERIFY(rig.Button("cmdChnl_2")->isEnabled());
        rig.Button("cmdChnl_2")->click();
        QCOMPARE(rig.Plot()->SelectedChannel(), 3);
        QCOMPARE(rig.g.Layout.PlotChannel[0], 3);
        QVERIFY(rig.Button("cmdChnl_2")->styleSheet().contains("0, 0, 255"));
        QVERIFY(rig.Button("cmdChnl_1")->styleSheet().isEmpty());

        // Channel 3 becomes the tach's neighbour no more: unused, so the window falls back.
        rig.g.SetChannelType(3, kUnused);
        rig.Plot()->SetupDisplay();
        QCOMPARE(rig.Plot()->SelectedChannel(), kAccelerometerChannel);
    }

    // Channel 1 made an accelerometer and channel 2 the tach in the configuration dialog: the
    // response count stays one, yet the open plot window follows the saved roles and names.
    void ASavedConfigurationReachesTheOpenPlotWindow() {
        PlotRig rig;
        QCOMPARE(rig.Plot()->SelectedChannel(), kAccelerometerChannel);
        QVERIFY(test::EditConfigurationAndSave(rig.window.get(), [](frmConfig* dialog) {
            test::StepChannelType(dialog, 0, Qt::Key_Up, 5);    // tach -> acceleration
            test::StepChannelType(dialog, 1, Qt::Key_Down, 5);  // acceleration -> tach
        }));
        QCOMPARE(rig.g.Setup.Channels.ChannelType[0], int16_t(kAccelerometer));
        QCOMPARE(rig.g.Setup.Channels.ChannelType[1], int16_t(kTach));
        QVERIFY(rig.messages.texts.empty());

        QCOMPARE(rig.Plot()->SelectedChannel(), 1);
        QVERIFY(rig.Button("cmdChnl_0")->isEnabled());
        QVERIFY(!rig.Button("cmdChnl_1")->isEnabled());
        for (int c = 0; c < 2; ++c) {
            const QString name =
                QString::fromStdString(rig.g.Setup.Channels.ChannelName[std::size_t(c)].Trimmed());
            QCOMPARE(rig.Button(qPrintable(QString("cmdChnl_%1").arg(c)))->toolTip(), name);
        }
    }

    // The tach at 45 degrees puts a phase label in each corner of the polar square: none covers
    // the units per division, and the transducer and rotation pictures stay in the window.
    void PolarLabelsAndPicturesStayApartAndInside() {
        PlotRig rig;
        rig.g.Setup.Channels.MountAngle[0] = 45;
        for (const QSize size : {QSize(400, 560), QSize(560, 400)}) {
            rig.Plot()->parentWidget()->resize(size);
            rig.Plot()->SetupDisplay();
            QTest::qWait(1);
            const QRect division = rig.Plot()->findChild<QLabel*>("lblDIV")->geometry();
            QVERIFY(!division.isEmpty());
            for (int k = 0; k < 4; ++k) {
                const QRect phase =
                    rig.Plot()->findChild<QLabel*>(QString("lblDEG_%1").arg(k))->geometry();
                QVERIFY2(!phase.intersects(division), qPrintable(QString("lblDEG_%1").arg(k)));
            }
            for (QLabel* picture : rig.Plot()->findChildren<QLabel*>()) {
                if (!picture->objectName().startsWith("pic") || !picture->isVisibleTo(rig.Plot()))
                    continue;
                QVERIFY2(rig.Plot()->rect().contains(picture->geometry()),
                         qPrintable(picture->objectName()));
            }
        }
    }

    void AZoomIsKeptAsThatFormsUserScaleOnly() {
        PlotRig rig;
        frmDisplay* plot = rig.Plot();
        plot->parentWidget()->resize(420, 640);
        GraphView* polar = plot->Graph(kPolarPlot);
        QTest::qWait(20);
        const QRect area = polar->axisRect()->rect();
        const QPoint from = area.center() - QPoint(60, 60);
        const QPoint to = area.center() + QPoint(20, 20);
        QTest::mousePress(polar, Qt::LeftButton, Qt::ControlModifier, from);
        QCOMPARE(polar->Mode(), GraphView::kZoomRectangle);
        QTest::mouseMove(polar, to);
        QTest::mouseRelease(polar, Qt::LeftButton, Qt::ControlModifier, to);
        QCOMPARE(polar->Mode(), GraphView::kNoTracking);

        // The dragged rectangle, in the diagram's units: instrument scale spans +-2 over the
        // square, so a pixel is 4 / side.
        const double perPixel = 4.0 / area.width();
        const UserLimits& user = plot->User();
        QVERIFY(std::abs(user.UserXMin[0] - (from.x() - area.left()) * perPixel + 2) <
                2 * perPixel);
        QVERIFY(std::abs(user.UserXMax[0] - (to.x() - area.left()) * perPixel + 2) < 2 * perPixel);
        QVERIFY(user.UserYMax[0] > user.UserYMin[0]);
        for (std::size_t other : {1u, 2u}) {
            QCOMPARE(user.UserXMin[other], 0.0);
            QCOMPARE(user.UserYMax[other], 0.0f);
        }

        // Instrument scale draws +-MaxValue again; user scale brings the zoom back.
        plot->PlotTheData(0);
        QCOMPARE(polar->xAxis->range().upper, 2.0);
        rig.Button("cmdScale_1")->click();
        rig.Button("cmdScale_2")->click();
        QCOMPARE(polar->xAxis->range().lower, user.UserXMin[0]);
        QCOMPARE(polar->xAxis->range().upper, user.UserXMax[0]);

        // A press with Shift reads values and stores nothing.
        const UserLimits before = plot->User();
        QTest::mousePress(polar, Qt::LeftButton, Qt::ShiftModifier, from);
        QCOMPARE(polar->Mode(), GraphView::kReadValues);
        QTest::mouseRelease(polar, Qt::LeftButton, Qt::ShiftModifier, to);
        QCOMPARE(plot->User().UserXMax, before.UserXMax);
    }

    // A new project's tach has 20 V full scale, its accelerometer a range of 2 g: the tach is
    // drawn on the right-hand axis at +-20 V, so a 5 V pulse is not cut off at 2.
    void TheTimeFormDrawsTheTachOnItsOwnAxis() {
        PlotRig rig;
        frmDisplay* plot = rig.Plot();
        plot->ChangePlotType(kTimePlot);
        GraphView* time = plot->Graph(kTimePlot);
        QTest::qWait(20);
        QCOMPARE(time->yAxis->range().upper, 2.0);
        QVERIFY(time->yAxis2->visible());
        QCOMPARE(time->yAxis2->range().lower, -20.0);
        QCOMPARE(time->yAxis2->range().upper, 20.0);
        QCOMPARE(time->graph(1)->valueAxis(), time->yAxis2);
        QCOMPARE(time->graph(0)->valueAxis(), time->yAxis);
    }

    void ZoomAboutAPointAndPanAreKeptAsUserScalesToo() {
        PlotRig rig;
        frmDisplay* plot = rig.Plot();
        plot->parentWidget()->resize(420, 640);
        plot->ChangePlotType(kTimePlot);
        GraphView* time = plot->Graph(kTimePlot);
        QTest::qWait(20);
        // Instrument scale: 0 .. 2048 / 2560 = 0.8 s across, +-2 g up and down.
        QCOMPARE(time->xAxis->range().upper, 0.8);
        const QPoint centre = time->axisRect()->rect().center();
        QTest::mousePress(time, Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier, centre);
        QCOMPARE(time->Mode(), GraphView::kZoomAboutPoint);
        QTest::mouseMove(time, centre - QPoint(0, 20));  // twenty pixels up: half the span
        QTest::mouseRelease(time, Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier,
                            centre - QPoint(0, 20));
        const UserLimits& user = plot->User();
        QVERIFY(std::abs((user.UserXMax[1] - user.UserXMin[1]) - 0.4) < 1e-9);
        QVERIFY(std::abs((user.UserYMax[1] - user.UserYMin[1]) - 2.0f) < 1e-5f);
        QVERIFY(user.UserXMin[1] > 0.15 && user.UserXMax[1] < 0.65);  // about the centre

        // Alt drags the spectrum sideways: 50 pixels right shows lower frequencies.
        plot->ChangePlotType(kSpectrumPlot);
        GraphView* spectrum = plot->Graph(kSpectrumPlot);
        QTest::qWait(20);
        const QCPRange before = spectrum->xAxis->range();
        const QPoint from = spectrum->axisRect()->rect().center();
        QTest::mousePress(spectrum, Qt::LeftButton, Qt::AltModifier, from);
        QCOMPARE(spectrum->Mode(), GraphView::kPan);
        QTest::mouseMove(spectrum, from + QPoint(50, 0));
        QTest::mouseRelease(spectrum, Qt::LeftButton, Qt::AltModifier, from + QPoint(50, 0));
        const double shift = 50 * before.size() / spectrum->axisRect()->width();
        QVERIFY(std::abs(user.UserXMin[2] - (before.lower - shift)) < 0.02 * before.size());
        QVERIFY(std::abs(user.UserXMax[2] - (before.upper - shift)) < 0.02 * before.size());
        // The time form's zoom stayed as it was.
        QVERIFY(std::abs((user.UserXMax[1] - user.UserXMin[1]) - 0.4) < 1e-9);
    }

    void TheGraphMenuChangesTheFormAndCopiesTheWindow() {
        PlotRig rig;
        frmDisplay* plot = rig.Plot();
        GraphView* polar = plot->Graph(kPolarPlot);
        QTest::mouseClick(polar, Qt::RightButton, Qt::NoModifier,
                          polar->axisRect()->rect().center());
        QMenu* menu = rig.window->GraphMenu();
        QTRY_VERIFY(menu->isVisible());
        rig.window->findChild<QAction*>("mnuPUformat_3")->trigger();
        menu->hide();
        QCOMPARE(plot->PlotType(), int16_t(kSpectrumPlot));
        QCOMPARE(plot->windowTitle(), QString("Spectrum Display"));
        QCOMPARE(rig.VisibleOf("cmdPlotType", 1, 3), QString("cmdPlotType_3"));

        QGuiApplication::clipboard()->clear();
        rig.window->findChild<QAction*>("mnuPUcopyPlot")->trigger();
        const QImage copied = QGuiApplication::clipboard()->image();
        QVERIFY(!copied.isNull());
        QVERIFY(copied.width() >= plot->width());
    }

    void ReopensWithTheProjectInItsFormChannelAndPlace() {
        PlotRig rig;
        rig.Button("cmdPlotType_1")->click();
        rig.Button("cmdPlotType_2")->click();
        auto* frame = qobject_cast<QMdiSubWindow*>(rig.Plot()->parentWidget());
        frame->setGeometry(40, 30, 460, 620);
        rig.window->SaveFormLocations();
        rig.window->CloseChildWindows();
        QCOMPARE(rig.g.Layout.PlotLeft[0], 40 * 15);
        QCOMPARE(rig.g.Layout.PlotWidth[0], 460 * 15);

        rig.window->ReopenWindows();
        QCOMPARE(rig.window->PlotWindows().size(), std::size_t(1));
        QCOMPARE(rig.Plot()->PlotType(), int16_t(kSpectrumPlot));
        QCOMPARE(rig.Plot()->Scale(), kInstrumentScale);  // every window opens in instrument scale
        QCOMPARE(rig.Plot()->parentWidget()->geometry(), QRect(40, 30, 460, 620));
    }

    // A job whose stored runs lie beyond the channel's range (5 g against a MaxValue of 2 g) opens
    // with its plot in auto scale, fitted to them (1.1 x 5 = 5.5); a job within the range opens
    // in instrument scale.
    void AnOpenedJobsRunsAreFittedOnThePlot() {
        PlotRig rig;
        QCOMPARE(rig.MaxValue(kAccelerometerChannel), 2.0);
        struct Case {
            float amplitude;
            ScaleMode scale;
            double upper;
        };
        for (const Case& c : {Case{5, kAutoScale, 5.5}, Case{1.5f, kInstrumentScale, 2.0}}) {
            BalanceRun& run = rig.g.Log.Runs[0];
            run.Speed = 1800;
            run.Overall[kAccelerometerChannel - 1] = c.amplitude;
            run.Amp1x[kAccelerometerChannel - 1] = c.amplitude;
            run.Phase1x[kAccelerometerChannel - 1] = 30;
            rig.window->findChild<QAction*>("mnuFileSave")->trigger();
            rig.window->findChild<QAction*>("mnuFileRecent_1")->trigger();  // the same project
            QCOMPARE(rig.g.Log.Runs[0].Amp1x[kAccelerometerChannel - 1], c.amplitude);
            QCOMPARE(rig.Plot()->Scale(), c.scale);
            QCOMPARE(rig.VisibleOf("cmdScale", 1, 3), QString("cmdScale_%1").arg(c.scale));
            QCOMPARE(rig.Plot()->Graph(kPolarPlot)->xAxis->range().upper, c.upper);
        }
    }

    void LivePlotsFollowTheSimulatedMachine() {
        PlotRig rig;
        frmDisplay* polarWindow = rig.Plot();
        rig.window->findChild<QAction*>("mnuWindowAddPlot")->trigger();
        frmDisplay* spectrumWindow = rig.window->PlotWindows().back();
        spectrumWindow->ChangePlotType(kSpectrumPlot);
        QCOMPARE(PolarPoints(polarWindow)->data()->at(0)->value, 0.0);

        rig.window->findChild<QToolButton*>("CWButton1")->click();  // acquisition on
        QVERIFY(rig.RunUntil([&] { return rig.g.Log.Runs[0].Amp1x[1] > 0; }));
        rig.RunFor(4 * 0.8);
        rig.window->findChild<QToolButton*>("CWButton1")->click();  // off: the last block shows
        rig.RunFor(1.6);

        // The live point of the initial run lies at its 1x amplitude from the centre, once the
        // display timer has drawn the last block.
        const double amplitude = rig.g.Log.Runs[0].Amp1x[1];
        auto distance = [&] {
            const QCPCurveData live = *PolarPoints(polarWindow)->data()->at(0);
            return std::hypot(live.key, live.value);
        };
        QTRY_VERIFY(std::abs(distance() - amplitude) < 1e-3 * amplitude);

        // The spectrum's tallest line lies at the shaft speed.
        QCPGraph* lines = spectrumWindow->Graph(kSpectrumPlot)->graph(0);
        QTRY_VERIFY(lines->data()->size() > 100);
        auto tallest = lines->data()->constBegin();
        for (auto it = lines->data()->constBegin(); it != lines->data()->constEnd(); ++it) {
            if (it->value > tallest->value) tallest = it;
        }
        const double lineSpacing = (lines->data()->constBegin() + 1)->key;
        const double shaftHertz = rig.g.Acq.LiveSpeed / 60.0;
        QVERIFY2(std::abs(tallest->key - shaftHertz) <= 1.5 * lineSpacing,
                 qPrintable(QString("peak %1 Hz, shaft %2 Hz").arg(tallest->key).arg(shaftHertz)));
    }

    void AValueTypedIntoTheRunGridIsDrawnOnTheNextTick() {
        PlotRig rig;
        frmDisplay* plot = rig.Plot();
        auto* grid = plot->findChild<QTableWidget*>("gridData");
        auto* editor = plot->findChild<QLineEdit*>("txtData");
        grid->setFocus();
        grid->setCurrentCell(3, 1);  // the initial run's 1x amplitude
        QTest::keyClicks(grid, "1");
        QTest::keyClicks(editor, ".5");
        QTest::keyClick(editor, Qt::Key_Return);  // stored; on to the phase below
        QCOMPARE(grid->currentRow(), 4);
        QTest::keyClicks(grid, "0");
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(rig.g.Log.Runs[0].Amp1x[1], 1.5f);
        QCOMPARE(grid->item(4, 1)->text(), QString("  000"));

        rig.window->Timer1_Timer();
        // Phase 0 lies at the tach's place, at the top for a tach mounted at 0 degrees:
        // (0, 1.5).
        const QCPCurveData point = *PolarPoints(plot)->data()->at(0);
        QVERIFY(std::abs(point.key) < 1e-9);
        QCOMPARE(point.value, 1.5);
    }

    void AWindowThatCannotBeSeenCatchesUpWhenShown() {
        PlotRig rig;
        frmDisplay* plot = rig.Plot();
        plot->ChangePlotType(kSpectrumPlot);
        QCPGraph* lines = plot->Graph(kSpectrumPlot)->graph(0);
        auto* frame = qobject_cast<QMdiSubWindow*>(plot->parentWidget());
        frame->showMinimized();
        const double before = lines->data()->isEmpty() ? 0 : lines->data()->at(40)->value;

        rig.window->findChild<QToolButton*>("CWButton1")->click();
        QVERIFY(rig.RunUntil([&] { return rig.g.Log.Runs[0].Amp1x[1] > 0; }));
        rig.RunFor(2 * 0.8);
        const double hidden = lines->data()->isEmpty() ? 0 : lines->data()->at(40)->value;
        QCOMPARE(hidden, before);

        frame->showNormal();
        QTRY_VERIFY(!lines->data()->isEmpty() && lines->data()->at(40)->value != before);
        rig.window->findChild<QToolButton*>("CWButton1")->click();
        rig.RunFor(1);
    }
};

}  // namespace

QTEST_MAIN(FrmDisplayTest)
#include "frm_display_test.moc"
