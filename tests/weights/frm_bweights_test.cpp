// The balance weights window in the main window: opening up to the limit, typing weights with the
// keyboard, Any/Fixed location, clearing, and whole balancing jobs on the simulated analyzer worked
// through the control window and the balance weights windows alone.

#include "weights/frm_bweights.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>
#include <cmath>

#include "acquisition/rotor_model.h"
#include "app/job_rig.h"
#include "widgets/balance_dial.h"

using namespace veltrim;
using test::MainWindowRig;

namespace {

QString Degrees(const char* digits) { return QString(digits) + QChar(0xB0); }

using WeightsRig = test::JobRig;

}  // namespace

class FrmBWeightsTest : public QObject {
    Q_OBJECT

  private slots:
    void opensUpToEightWindowsNumberedByTheCountOpen() {
        WeightsRig rig;
        // A new project's layout lists one window; it opens without moving the step.
        QCOMPARE(rig.window->BalanceWindows().size(), std::size_t(1));
        QCOMPARE(rig.g.CurrentStep, int16_t(1));
        frmBWeights* first = rig.window->BalanceWindows().front();
        QCOMPARE(first->windowTitle(), QString("Balance Weights"));
        QCOMPARE(first->WindowNumber(), 1);
        QVERIFY(rig.Button("cmdTB_7")->isEnabled());
        for (int k = 2; k <= 8; ++k) QCOMPARE(rig.AddWindow()->WindowNumber(), k);
        QCOMPARE(rig.g.CurrentStep, int16_t(2));  // a window opened shows its plane's weights
        rig.AddWindow();
        QCOMPARE(rig.window->BalanceWindows().size(), std::size_t(8));
        QCOMPARE(rig.messages.texts,
                 std::vector<std::string>{"Unable to create an additional Balance Window.\n"
                                          "(MAX:  8 Balance Windows)"});
        // Closing the first lets a new one open, numbered by the count again.
        rig.window->BalanceWindows().front()->parentWidget()->close();
        QTest::qWait(1);
        QCOMPARE(rig.g.Layout.BalanceWindowCount, int16_t(7));
        QCOMPARE(rig.AddWindow()->WindowNumber(), 8);
        // The plane buttons: one plane in a new project. (The first window is gone: one still
        // open is asked.)
        frmBWeights* open = rig.window->BalanceWindows().front();
        auto* plane2 = WeightsRig::Control<QToolButton>(open, "cmdPlane_1");
        QCOMPARE(plane2->toolTip(), QString("Balance Plane  2"));
        QCOMPARE(plane2->accessibleName(), QString("Balance Plane 2"));
        QVERIFY(!plane2->isEnabled());
        QVERIFY(WeightsRig::Control<QToolButton>(open, "cmdPlane_0")->isEnabled());
    }

    void typesWeightsWithTheKeyboardAndShowsThemOnTheDial() {
        WeightsRig rig;
        frmBWeights* w = rig.FirstWindow();
        auto* grid = WeightsRig::Control<QTableWidget>(w, "gridBplane");
        auto* editor = WeightsRig::Control<QLineEdit>(w, "txtBplane");
        QCOMPARE(grid->rowCount(), 10);
        grid->setFocus();
        grid->setCurrentCell(0, 1);
        QTest::keyClicks(grid, "1");
        QVERIFY(editor->isVisible());
        QTest::keyClicks(editor, ".23456");
        QTest::keyClick(editor, Qt::Key_Return);  // stores the weight, moves right
        QCOMPARE(grid->currentColumn(), 2);
        QTest::keyClicks(grid, "4");
        QTest::keyClicks(editor, "5.6");
        QTest::keyClick(editor, Qt::Key_Return);  // stores the angle, moves to the next row
        QCOMPARE(grid->currentRow(), 1);
        QCOMPARE(grid->currentColumn(), 1);
        QCOMPARE(grid->item(0, 1)->text(), QString("1.235"));
        QCOMPARE(grid->item(0, 2)->text(), QString("  046"));
        QCOMPARE(rig.g.Log.Planes[0].WeightMag[0], 1.235f);
        QCOMPARE(rig.g.Log.Planes[0].WeightAngle[0], 46.0f);
        QCOMPARE(WeightsRig::Control<QLabel>(w, "lblEffWt")->text(),
                 QString("1.235   @   ") + Degrees("046") + " ");
        auto* dial = WeightsRig::Control<BalanceDial>(w, "CWKnob1");
        QVERIFY(dial->PointerVisible(1));
        QCOMPARE(dial->PointerValue(1), 46.0);
        QVERIFY(!dial->PointerVisible(2));
        QVERIFY(dial->PointerVisible(11));
        // The step shows the plane's weights as entered.
        auto* control = rig.window->findChild<QTableWidget*>("gridControl");
        QCOMPARE(control->item(2, 0)->text(), QString(" 2*"));

        // Esc leaves the cell as it was; Shift+Enter goes back one column.
        grid->setCurrentCell(0, 1);
        QTest::keyClicks(grid, "9");
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(!editor->isVisible());
        QCOMPARE(grid->item(0, 1)->text(), QString("1.235"));
        QCOMPARE(rig.g.Log.Planes[0].WeightMag[0], 1.235f);
        grid->setCurrentCell(0, 2);
        QTest::keyClick(grid, Qt::Key_Return);  // opens the editor on the cell's text
        QCOMPARE(editor->text(), QString("  046"));
        QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(grid->currentColumn(), 1);

        // Clearing takes every weight of the plane off, with its pointers.
        rig.Button("cmdTB_7");  // the toolbar's window is this one
        WeightsRig::Control<QToolButton>(w, "cmdClearWts")->click();
        QCOMPARE(rig.g.Log.Planes[0].WeightMag[0], 0.0f);
        QCOMPARE(grid->item(0, 1)->text(), QString(" 0.00"));
        QVERIFY(!dial->PointerVisible(1));
        QCOMPARE(control->item(2, 0)->text(), QString(" 2"));
    }

    // What a cell shows is what is stored: a negative angle within one turn, a negative weight
    // as typed; text that is no number, or no 32-bit float, is refused and the stored value stays.
    void aCellShowsWhatIsStoredAndRefusesWhatIsNoNumber() {
        WeightsRig rig;
        frmBWeights* w = rig.FirstWindow();
        auto* grid = WeightsRig::Control<QTableWidget>(w, "gridBplane");
        auto* editor = WeightsRig::Control<QLineEdit>(w, "txtBplane");
        auto* effective = WeightsRig::Control<QLabel>(w, "lblEffWt");
        WeightsRig::TypeInCell(w, 1, 1, "1");
        WeightsRig::TypeInCell(w, 1, 2, "-30");
        QCOMPARE(grid->item(1, 2)->text(), QString("  330"));
        QCOMPARE(rig.g.Log.Planes[0].WeightAngle[1], 330.0f);
        QCOMPARE(effective->text(), QString("1.000   @   ") + Degrees("330") + " ");
        QCOMPARE(WeightsRig::Control<BalanceDial>(w, "CWKnob1")->PointerValue(2), 330.0);
        WeightsRig::TypeInCell(w, 2, 1, "-0.5");  // the same weight at the opposite angle
        QCOMPARE(grid->item(2, 1)->text(), QString("-.5000"));
        QCOMPARE(rig.g.Log.Planes[0].WeightMag[2], -0.5f);
        QVERIFY(rig.messages.texts.empty());

        for (const char* typed : {"2,5", "1e39"}) {
            rig.messages.texts.clear();
            WeightsRig::TypeInCell(w, 1, 1, typed);
            QCOMPARE(rig.messages.texts, std::vector<std::string>{"The value is not a number."});
            QCOMPARE(grid->item(1, 1)->text(), QString("1.000"));
            QCOMPARE(rig.g.Log.Planes[0].WeightMag[1], 1.0f);
            QVERIFY(editor->isVisible() && editor->hasFocus());
            QCOMPARE(editor->selectedText(), QString(typed));
            QTest::keyClick(editor, Qt::Key_Escape);
        }
        QVERIFY(!effective->text().contains("n/a"));
    }

    // After a refusal a click on another cell leaves the editor on its own cell, with the focus,
    // and moves nothing; the message shows once.
    void aRefusedCellKeepsItsEditorWhenAnotherCellIsClicked() {
        WeightsRig rig;
        frmBWeights* w = rig.FirstWindow();
        auto* grid = WeightsRig::Control<QTableWidget>(w, "gridBplane");
        auto* editor = WeightsRig::Control<QLineEdit>(w, "txtBplane");
        WeightsRig::TypeInCell(w, 0, 1, "abc");
        QCOMPARE(rig.messages.texts.size(), std::size_t(1));
        const int16_t step = rig.g.CurrentStep;
        const QRect other = grid->visualItemRect(grid->item(3, 2));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, other.center());
        QCOMPARE(rig.messages.texts.size(), std::size_t(1));
        QCOMPARE(grid->currentRow(), 0);
        QCOMPARE(grid->currentColumn(), 1);
        QCOMPARE(rig.g.CurrentStep, step);
        QVERIFY(editor->isVisible() && editor->hasFocus());
        QCOMPARE(editor->text(), QString("abc"));
        QVERIFY(grid->visualItemRect(grid->item(0, 1)).contains(editor->geometry().center()));
        // Retyped, the value goes in and the next click moves on as usual.
        editor->selectAll();
        QTest::keyClicks(editor, "2");
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, other.center());
        QCOMPARE(rig.g.Log.Planes[0].WeightMag[0], 2.0f);
        QVERIFY(!editor->isVisible());
        QCOMPARE(grid->currentRow(), 3);
        QCOMPARE(rig.messages.texts.size(), std::size_t(1));
    }

    void fixedLocationsTakeWeightsOnlyOnTheirPositions() {
        WeightsRig rig;
        frmBWeights* w = rig.FirstWindow();
        auto* grid = WeightsRig::Control<QTableWidget>(w, "gridBplane");
        WeightsRig::TypeInCell(w, 0, 1, "2");
        WeightsRig::TypeInCell(w, 0, 2, "45");
        WeightsRig::TypeInCell(w, 1, 1, "3");
        WeightsRig::TypeInCell(w, 1, 2, "72");
        auto* startAngle = WeightsRig::Control<QLineEdit>(w, "txtBAngle_0");
        auto* count = WeightsRig::Control<QLineEdit>(w, "txtBAngle_1");
        QVERIFY(!count->isEnabled());

        WeightsRig::Control<QRadioButton>(w, "optBalLoc_1")->click();
        QVERIFY(count->isEnabled() && startAngle->isEnabled());
        QCOMPARE(grid->rowCount(), 10);  // ten positions, 36 degrees apart
        QCOMPARE(grid->item(2, 2)->text(), QString("  072"));
        QCOMPARE(grid->item(2, 1)->text(), QString("3.000"));  // 72 is a position, 45 is not
        QCOMPARE(rig.g.Log.Planes[0].WeightMag[0], 0.0f);
        QCOMPARE(rig.g.Log.Planes[0].WeightMag[1], 3.0f);

        // 36 positions from 0: 72 is none of them; a weight typed on row 4 (30 degrees) becomes
        // the first entry.
        count->setFocus();
        count->selectAll();
        QTest::keyClicks(count, "36");
        QTest::keyClick(count, Qt::Key_Return);
        QCOMPARE(grid->rowCount(), 36);
        WeightsRig::TypeInCell(w, 3, 1, "1.5");
        QCOMPARE(rig.g.Log.Planes[0].WeightMag[0], 1.5f);
        QCOMPARE(rig.g.Log.Planes[0].WeightAngle[0], 30.0f);
        QCOMPARE(rig.g.Log.Planes[0].WeightMag[1], 0.0f);

        // A start angle beyond 360 / 36 is refused and the box gets its value back.
        startAngle->setFocus();
        startAngle->selectAll();
        QTest::keyClicks(startAngle, "40");
        QTest::keyClick(startAngle, Qt::Key_Return);
        QCOMPARE(rig.messages.texts.back(),
                 std::string("Invalid Value Entered.\n0. < Starting Angle <   010"));
        QCOMPARE(startAngle->text(), QString("  000"));
        QCOMPARE(rig.g.Setup.Planes.StartAngle[0], 0.0f);
    }

    void aSinglePlaneJobThroughTheWindowsTrimsToATenthOfTheInitialRun() {
        WeightsRig rig;
        rig.Click("CWButton1");
        QVERIFY(rig.RunUntil([&] { return rig.Button("cmdTB_3")->isEnabled(); }));
        rig.TakeRunAndStepOn();  // the initial run
        frmBWeights* w = rig.FirstWindow();
        const double weight = SuggestedTrialWeight(BuiltInRotor(), 1);
        WeightsRig::TypeInCell(w, 0, 1, QString::number(weight, 'f', 2));
        WeightsRig::TypeInCell(w, 0, 2, "0");
        rig.StepOn();            // to the trial run
        rig.TakeRunAndStepOn();  // the trial run, then the trial solution
        QCOMPARE(rig.g.SolutionValid, kTrue);
        auto* solution = WeightsRig::Control<QGroupBox>(w, "Frame3");
        QVERIFY(!solution->isHidden());
        QCOMPARE(solution->title(), QString("Trial Balance Solution"));
        auto* results = WeightsRig::Control<QLabel>(w, "lblResults");
        QVERIFY(results->text().startsWith("BAL WTS , ANGLE  \n  "));
        QVERIFY(WeightsRig::Control<QLabel>(w, "lblInfCoeff")
                    ->text()
                    .startsWith("Influence Coefficients:  \n    (Wt/EU , Angle)      \n"));
        QVERIFY(WeightsRig::Control<BalanceDial>(w, "CWKnob1")->PointerVisible(12));

        // Remove and Keep recompute the shown solution at once; the dial dashes the trial
        // weights that come off.
        const QString kept = results->text();
        auto* dial = WeightsRig::Control<BalanceDial>(w, "CWKnob1");
        QVERIFY(!dial->TrialWeightsRemoved());
        WeightsRig::Control<QRadioButton>(w, "optWT_0")->click();
        QCOMPARE(rig.g.Log.Planes[0].KeepTrialWeights, kFalse);
        QVERIFY(results->text() != kept);
        QVERIFY(dial->TrialWeightsRemoved());
        WeightsRig::Control<QRadioButton>(w, "optWT_1")->click();
        QCOMPARE(results->text(), kept);
        QVERIFY(!dial->TrialWeightsRemoved());

        rig.StepOn();            // to the trim run, the correction mounted
        rig.TakeRunAndStepOn();  // the trim run, then the trim solution
        QCOMPARE(solution->title(), QString("Trim Balance Solution"));
        QVERIFY2(rig.RmsAmplitude(2) <= 0.1 * rig.RmsAmplitude(0),
                 qPrintable(QString("%1 of %2").arg(rig.RmsAmplitude(2)).arg(rig.RmsAmplitude(0))));
    }

    void aTwoPlaneJobWithFixedLocationsThroughTheWindows() {
        WeightsRig rig;
        // Two accelerometers and two planes, as the configuration would set them.
        rig.SetTwoChannelsAndTwoPlanes();

        rig.Click("CWButton1");
        QVERIFY(rig.RunUntil([&] { return rig.Button("cmdTB_3")->isEnabled(); }));
        rig.TakeRunAndStepOn();
        const double weight = SuggestedTrialWeight(BuiltInRotor(), 2);
        frmBWeights* first = rig.FirstWindow();
        WeightsRig::TypeInCell(first, 0, 1, QString::number(weight, 'f', 2));
        WeightsRig::TypeInCell(first, 0, 2, "0");
        rig.StepOn();
        rig.TakeRunAndStepOn();  // trial run 1, then plane 2's weights
        QCOMPARE(rig.g.CurrentStep, int16_t(4));
        frmBWeights* second = rig.AddWindow();
        WeightsRig::Control<QToolButton>(second, "cmdPlane_1")->click();
        QCOMPARE(second->Plane(), 2);
        // Plane 2 takes weights on 36 positions only.
        WeightsRig::Control<QRadioButton>(second, "optBalLoc_1")->click();
        auto* count = WeightsRig::Control<QLineEdit>(second, "txtBAngle_1");
        count->setFocus();
        count->selectAll();
        QTest::keyClicks(count, "36");
        QTest::keyClick(count, Qt::Key_Tab);
        WeightsRig::TypeInCell(second, 9, 1, QString::number(weight, 'f', 2));  // at 90
        QCOMPARE(rig.g.Log.Planes[1].WeightAngle[0], 90.0f);
        rig.StepOn();
        rig.TakeRunAndStepOn();  // trial run 2, then the trial solution
        QCOMPARE(rig.g.SolutionValid, kTrue);
        auto* split = WeightsRig::Control<QLabel>(second, "lblResults");
        QCOMPARE(split->text().count('\n'), 2);  // two weights on neighbouring positions
        QVERIFY(WeightsRig::Control<BalanceDial>(second, "CWKnob1")->PointerVisible(13));

        rig.StepOn();
        rig.TakeRunAndStepOn();  // trim run, then the trim solution
        QVERIFY2(rig.RmsAmplitude(3) <= 0.1 * rig.RmsAmplitude(0),
                 qPrintable(QString("%1 of %2").arg(rig.RmsAmplitude(3)).arg(rig.RmsAmplitude(0))));
    }

    // At the trial solution a plane button is how the operator reads another plane's correction:
    // the window shows that plane's part of the solution (as a window on that plane does), and the
    // step stays at the solution, so "Begin Next Balance Step" goes on to the trim run. Before a
    // solution, choosing a plane still selects its "Add Trial Wts" step.
    void aPlaneButtonAtTheSolutionShowsItsCorrectionAndKeepsTheStep() {
        WeightsRig rig;
        rig.SetTwoChannelsAndTwoPlanes();
        const QString weight = WeightsRig::RotorTrialWeight();

        rig.StartAndTakeInitialRun();
        frmBWeights* first = rig.FirstWindow();
        WeightsRig::TypeInCell(first, 0, 1, weight);
        WeightsRig::TypeInCell(first, 0, 2, "0");
        rig.StepOn();
        rig.TakeRunAndStepOn();  // trial run 1, then plane 2's weights
        frmBWeights* second = rig.AddWindow();
        WeightsRig::WeighPlaneTwo(second, weight);
        QCOMPARE(rig.g.CurrentStep, int16_t(4));
        // Before the solution the buttons choose the plane's step.
        WeightsRig::Control<QToolButton>(first, "cmdPlane_1")->click();
        QCOMPARE(rig.g.CurrentStep, int16_t(4));
        WeightsRig::Control<QToolButton>(first, "cmdPlane_0")->click();
        QCOMPARE(rig.g.CurrentStep, int16_t(2));
        rig.window->Steps().GridClick(4);
        // The control window stands just right of the first window, as it opens beside it; the
        // window grows with the solution and must not slide under it.
        rig.window->resize(1500, 950);
        QApplication::processEvents();
        auto* control = rig.window->findChild<QMdiSubWindow*>("controlWindow");
        QWidget* firstFrame = first->parentWidget();
        control->move(firstFrame->geometry().right() + 1, firstFrame->y());
        rig.StepOn();
        rig.TakeRunAndStepOn();  // trial run 2, then the trial solution
        QCOMPARE(rig.g.CurrentStep, int16_t(6));
        QCOMPARE(rig.g.SolutionValid, kTrue);
        QVERIFY(!firstFrame->geometry().intersects(control->geometry()));

        auto* results = WeightsRig::Control<QLabel>(first, "lblResults");
        const QString plane1 = results->text();
        const QString plane2 = WeightsRig::Control<QLabel>(second, "lblResults")->text();
        QVERIFY(plane1 != plane2);
        WeightsRig::Control<QToolButton>(first, "cmdPlane_1")->click();
        QCOMPARE(first->Plane(), 2);
        QVERIFY(!WeightsRig::Control<QGroupBox>(first, "Frame3")->isHidden());
        QCOMPARE(results->text(), plane2);
        QCOMPARE(rig.g.CurrentStep, int16_t(6));
        first->Activated();  // coming back to the window keeps the step too
        QCOMPARE(rig.g.CurrentStep, int16_t(6));
        WeightsRig::Control<QToolButton>(first, "cmdPlane_0")->click();
        QCOMPARE(results->text(), plane1);
        QCOMPARE(rig.g.CurrentStep, int16_t(6));
        QCOMPARE(rig.g.SolutionValid, kTrue);

        rig.StepOn();  // the trim run, with the corrections mounted
        QCOMPARE(rig.g.CurrentStep, int16_t(7));
        QCOMPARE(rig.g.CurrentRun(), int16_t(3));
        QCOMPARE(rig.window->Steps().StepLabel(3), std::string(" 3*"));
        QCOMPARE(rig.window->Steps().StepLabel(5), std::string(" 5*"));
        rig.Click("CWButton1");
        QVERIFY(rig.RunUntil([&] { return !rig.window->Cycle().Busy(); }));
    }

    // Two windows on one plane show the same weights: what is typed in one shows in the other at
    // once, and typing in the other keeps it. Where the plane takes weights follows too.
    void twoWindowsOnOnePlaneStayInStep() {
        WeightsRig rig;
        frmBWeights* first = rig.FirstWindow();
        frmBWeights* second = rig.AddWindow();
        QCOMPARE(second->Plane(), 1);
        QCOMPARE(first->Plane(), 1);
        auto* firstGrid = WeightsRig::Control<QTableWidget>(first, "gridBplane");
        auto* secondGrid = WeightsRig::Control<QTableWidget>(second, "gridBplane");

        WeightsRig::TypeInCell(first, 0, 1, "2.5");
        WeightsRig::TypeInCell(first, 0, 2, "40");
        QCOMPARE(secondGrid->item(0, 1)->text(), QString("2.500"));
        QCOMPARE(secondGrid->item(0, 2)->text(), QString("  040"));
        QCOMPARE(WeightsRig::Control<QLabel>(second, "lblEffWt")->text(),
                 QString("2.500   @   ") + Degrees("040") + " ");
        auto* secondDial = WeightsRig::Control<BalanceDial>(second, "CWKnob1");
        QVERIFY(secondDial->PointerVisible(1));
        QCOMPARE(secondDial->PointerValue(1), 40.0);

        // The second window's entry goes in beside the first's, and the first shows it.
        WeightsRig::TypeInCell(second, 1, 1, "1");
        WeightsRig::TypeInCell(second, 1, 2, "200");
        QCOMPARE(rig.g.Log.Planes[0].WeightMag[0], 2.5f);
        QCOMPARE(rig.g.Log.Planes[0].WeightAngle[0], 40.0f);
        QCOMPARE(rig.g.Log.Planes[0].WeightMag[1], 1.0f);
        QCOMPARE(rig.g.Log.Planes[0].WeightAngle[1], 200.0f);
        QCOMPARE(firstGrid->item(0, 1)->text(), QString("2.500"));
        QCOMPARE(firstGrid->item(1, 1)->text(), QString("1.000"));
        QCOMPARE(firstGrid->item(1, 2)->text(), QString("  200"));
        // 2.5 @ 40 plus 1 @ 200: (1.915, 1.607) + (-0.940, -0.342) = 1.597 @ 52.4 degrees.
        const QString effective = QString("1.597   @   ") + Degrees("052") + " ";
        QCOMPARE(WeightsRig::Control<QLabel>(first, "lblEffWt")->text(), effective);
        QCOMPARE(WeightsRig::Control<QLabel>(second, "lblEffWt")->text(), effective);

        // Fixed positions chosen in one window: both grids list the ten positions.
        WeightsRig::Control<QRadioButton>(second, "optBalLoc_1")->click();
        QVERIFY(WeightsRig::Control<QRadioButton>(first, "optBalLoc_1")->isChecked());
        QVERIFY(WeightsRig::Control<QLineEdit>(first, "txtBAngle_1")->isEnabled());
        QCOMPARE(firstGrid->rowCount(), 10);
        QCOMPARE(firstGrid->item(1, 2)->text(), QString("  036"));
        // Neither weight sits on a position; one typed on the position at 36 degrees shows in
        // both, and clearing it in the other window clears both.
        WeightsRig::TypeInCell(first, 1, 1, "3");
        QCOMPARE(secondGrid->item(1, 1)->text(), QString("3.000"));
        QVERIFY(secondDial->PointerVisible(1));
        QCOMPARE(secondDial->PointerValue(1), 36.0);
        WeightsRig::Control<QToolButton>(second, "cmdClearWts")->click();
        QCOMPARE(firstGrid->item(1, 1)->text(), QString("0.00"));  // a free position
        QVERIFY(!WeightsRig::Control<BalanceDial>(first, "CWKnob1")->PointerVisible(1));
    }

    void windowsReopenWithTheProjectWhereTheyWere() {
        MainWindowRig rig;
        rig.window->StartUp();
        rig.window->show();
        frmBWeights* w = rig.window->BalanceWindows().front();
        w->parentWidget()->setGeometry(30, 40, 400, 500);
        rig.window->close();
        QCOMPARE(rig.g.Layout.BalanceTop[0], 40 * 15);
        QCOMPARE(rig.g.Layout.BalanceWidth[0], 400 * 15);

        frmMain again(rig.folder.Path(), rig.fs, rig.messages, rig.clock, AnalyzerSetup{},
                      rig.simulationClock);
        again.StartUp();
        QCOMPARE(again.BalanceWindows().size(), std::size_t(1));
        QCOMPARE(again.BalanceWindows().front()->parentWidget()->geometry(),
                 QRect(30, 40, 400, 500));
        QCOMPARE(again.Job().Globals().CurrentStep,
                 int16_t(1));  // reopening does not move the step
    }
};

QTEST_MAIN(FrmBWeightsTest)
#include "frm_bweights_test.moc"
