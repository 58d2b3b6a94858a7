// The control window: its grid, its buttons and the clicks it hands to the step sequence.

#include "app/frm_control.h"

#include <QLabel>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "core/test_support.h"
#include "job/two_plane_job.h"

using namespace veltrim;

namespace {

// The main window's part: forwards to the control window, pauses acquisition.
struct ForwardingHost : StepView, AcquisitionPause {
    // Keeps a reference to the job's state, so the host must not outlive it.
    explicit ForwardingHost(GlobalValues& globals) : g(globals) {}
    void EnableCommand(StepCommand command, bool on) override {
        // The step sequence can report before a window exists, as it does in Job's constructor.
        // Such calls are dropped here, and the window has to fetch the state when it is built.
        if (window) window->EnableCommand(command, on);
    }
    void SetStepLabel(int row, const std::string& label) override {
        if (window) window->SetStepLabel(row, label);
    }
    void HighlightStep(int row) override {
        if (window) window->HighlightStep(row);
    }
    void ClearStatus() override {}
    void RunsReplaced() override {}
    void TrialWeightsReplaced() override {}
    void SolutionSetAside(bool) override {}
    void SolutionComputed() override {}
    // A toggle, not a stop: a second call would set acquisition running again.
    void PauseContinue() override { g.Acq.AcqRunning = !g.Acq.AcqRunning; }

    GlobalValues& g;
    // Not owned; Job holds the window and sets this pointer once the window is built.
    frmControl* window = nullptr;
};

// A two-plane job with pickups on channels 2 and 3 and the control window over it.
struct Job : test::TwoPlaneStepRig<ForwardingHost> {
    Job() {
        // Step 0 means no step has been shown yet. The window is built over this state and has to
        // move to step 1 by itself, which gridOfTwoPlanes checks.
        g.CurrentStep = 0;
        steps.UpdateStepControls();
        steps.MarkCompletedSteps();
        window = std::make_unique<frmControl>(steps, g);
        // Set only after construction, so nothing the step sequence reports through the host
        // reaches the window while it is being built.
        host.window = window.get();
    }
    // Fills one run slot with a speed and readings for the two pickups; indexes 1 and 2 are
    // channels 2 and 3. Tests use it in place of a real measurement, and it does not refresh the
    // window, so they call the step sequence afterwards.
    void Run(int slot) {
        g.Log.Runs[slot].Speed = 1800;
        for (int ch : {1, 2}) {
            g.Log.Runs[slot].Overall[ch] = 5;
            g.Log.Runs[slot].Amp1x[ch] = 4;
        }
    }
    QToolButton* Button(int index) const {
        return window->findChild<QToolButton*>(QString("cmdTB_%1").arg(index));
    }
    QTableWidget* Grid() const { return window->findChild<QTableWidget*>("gridControl"); }
    void ClickRow(int row) const {
        QTableWidget* grid = Grid();
        // The rectangle is in the viewport's coordinates, so the click has to go to the viewport
        // and not to the grid itself.
        const QPoint centre = grid->visualItemRect(grid->item(row, 1)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
    }
    // The rows whose description cell is green.
    QList<int> GreenRows() const {
        QList<int> rows;
        for (int row = 0; row < Grid()->rowCount(); ++row) {
            // Row 0 holds the headings, so the row numbers collected here are the step numbers
            // themselves.
            if (Grid()->item(row, 1)->background().color() == QColor(0, 255, 0)) rows << row;
        }
        return rows;
    }
    // The states of cmdTB_1 to cmdTB_5 in that order, so position 0 of the list is button 1.
    QList<bool> Enabled() const {
        QList<bool> states;
        for (int index = 1; index <= 5; ++index) states << Button(index)->isEnabled();
        return states;
    }

    // Declared in the derived struct, so it is destroyed before the inherited step sequence and
    // globals it was built over.
    std::unique_ptr<frmControl> window;
};

}  // namespace

class FrmControlTest : public QObject {
    Q_OBJECT

  private slots:
    void gridOfTwoPlanes() {
        Job job;
        QCOMPARE(job.window->windowTitle(), QString("Control"));
        QTableWidget* grid = job.Grid();
        QVERIFY(grid);
        QCOMPARE(grid->rowCount(), 9);
        QCOMPARE(grid->columnCount(), 2);
        const QStringList labels = {"Step", " 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8"};
        const QStringList descriptions = {
            "Description",         "Initial Run  0",     "Add Trial Wts ( 1)",
            "Trial Run  1",        "Add Trial Wts ( 2)", "Trial Run  2",
            "Calc Trial Solution", "Trim Run",           "Calc Trim Solution"};
        for (int row = 0; row < 9; ++row) {
            QCOMPARE(grid->item(row, 0)->text(), labels[row]);
            QCOMPARE(grid->item(row, 1)->text(), descriptions[row]);
        }
        // 500 and 1700 twips wide, 315 high, the grid 2500 by 9 x 315 + 120, at 15 to the pixel.
        QCOMPARE(grid->columnWidth(0), 33);
        QCOMPARE(grid->columnWidth(1), 113);
        QCOMPARE(grid->rowHeight(8), 21);
        // 2500 / 15 = 166.7, rounded to 167, and (9 x 315 + 120) / 15 = 197. The column widths are
        // rounded likewise: 33.3 to 33 and 113.3 to 113.
        QCOMPARE(grid->size(), QSize(167, 197));
        // No step shown yet: the grid starts on the run of slot 0.
        QCOMPARE(job.g.CurrentStep, int16_t(1));
        QCOMPARE(job.GreenRows(), QList<int>{1});

        const QStringList tooltips = {"Clear ALL Balance Runs and Weights",
                                      "Clear Current Balance Step", "Write Current Balance Run",
                                      "Begin Next Balance Step", "Balance Solution"};
        for (int index = 1; index <= 5; ++index) {
            QToolButton* button = job.Button(index);
            QVERIFY(button);
            QCOMPARE(button->toolTip(), tooltips[index - 1]);
            const QImage icon = button->icon().pixmap(24, 24).toImage();
            QVERIFY(!icon.isNull());
            QVERIFY(icon.pixelColor(12, 12).alpha() > 0);  // something is drawn
        }
    }

    void trialSolutionNotReady() {
        Job job;
        job.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(job.window.get()));
        // Row 6 is "Calc Trial Solution". No run or weight has been entered, so the click brings
        // the message and the highlight stays on row 1.
        job.ClickRow(6);
        QCOMPARE(job.messages.texts.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(job.messages.texts[0]),
                 QString("A Trial Balance Soution can not be determined until\n"
                         "you have completed the Initial and all Trial Runs,\n"
                         "and entered the Trial Run Balance Weights."));
        QCOMPARE(job.GreenRows(), QList<int>{1});
        // A run's row can be chosen out of order. Row 3 is "Trial Run  1", so the current run
        // becomes 1.
        job.ClickRow(3);
        QCOMPARE(job.GreenRows(), QList<int>{3});
        QCOMPARE(job.g.CurrentRun(), int16_t(1));
    }

    void buttonsFollowTheState() {
        Job job;
        // Off and empty: only "Begin Next Balance Step".
        QCOMPARE(job.Enabled(), (QList<bool>{false, false, false, true, false}));

        job.Run(0);
        job.g.Acq.AcqOn = job.g.Acq.AcqRunning = true;
        // Too few averages: the run cannot be written yet, nor the next step begun. At 4, both
        // buttons come on.
        job.g.Acq.AvgCount = 2;
        job.steps.UpdateStepControls();
        QCOMPARE(job.Enabled(), (QList<bool>{true, true, false, false, false}));
        job.g.Acq.AvgCount = 4;
        job.steps.UpdateStepControls();
        QCOMPARE(job.Enabled(), (QList<bool>{true, true, true, true, false}));

        // The solution button needs all three runs and a trial weight in each plane. Slot 0 was
        // filled above, so slots 1 and 2 and the two weights complete the set.
        for (int slot = 1; slot <= 2; ++slot) job.Run(slot);
        job.g.Log.Planes[0].WeightMag[0] = 5;
        job.g.Log.Planes[1].WeightMag[0] = 5;
        job.steps.MarkCompletedSteps();
        QCOMPARE(job.Enabled(), (QList<bool>{true, true, true, true, true}));

        // A window opened later shows the same states.
        frmControl second(job.steps, job.g);
        // The host does not forward to this second window, so what it shows can only come from its
        // own construction.
        QCOMPARE(second.findChild<QToolButton*>("cmdTB_5")->isEnabled(), true);
        QCOMPARE(second.findChild<QTableWidget*>("gridControl")->item(5, 0)->text(), " 5*");
    }

    void writeAndStepFromTheButtons() {
        Job job;
        job.Run(0);
        job.g.Acq.AcqOn = job.g.Acq.AcqRunning = true;
        job.g.Acq.AvgCount = 4;
        job.g.Acq.LiveSpeed = 1800;
        job.steps.UpdateStepControls();
        // The speed label is not refreshed by the step sequence; it changes when this is called.
        job.window->UpdateRPM();
        QCOMPARE(job.window->findChild<QLabel*>("lblRPM")->text(), QString("1800. RPM"));

        // Writing pauses acquisition through the host, saves the project file and marks the step
        // done with a star.
        QTest::mouseClick(job.Button(3), Qt::LeftButton);
        QVERIFY(!job.g.Acq.AcqRunning);
        QVERIFY(job.fs.Exists(job.files.ProjectFile()));
        QCOMPARE(job.Grid()->item(1, 0)->text(), QString(" 1*"));

        QTest::mouseClick(job.Button(4), Qt::LeftButton);
        // Step 2 is adding weights, not a run, so the current run stays at 0 until step 3 begins.
        QCOMPARE(job.g.CurrentStep, int16_t(2));
        QCOMPARE(job.g.CurrentRun(), int16_t(0));
        QCOMPARE(job.GreenRows(), QList<int>{2});

        job.g.Acq.AcqOn = false;
        // A click on a disabled button does nothing, so the buttons must be brought up to date
        // with acquisition off before the next click.
        job.steps.UpdateStepControls();
        QTest::mouseClick(job.Button(4), Qt::LeftButton);
        QCOMPARE(job.GreenRows(), QList<int>{3});
        QCOMPARE(job.g.CurrentRun(), int16_t(1));
        // Step 3 has no data yet, so clearing it goes back one row. The star of the initial run
        // must survive this.
        QTest::mouseClick(job.Button(2), Qt::LeftButton);
        QCOMPARE(job.GreenRows(), QList<int>{2});
        QCOMPARE(job.g.CurrentRun(), int16_t(0));
        QCOMPARE(job.Grid()->item(1, 0)->text(), QString(" 1*"));

        // With acquisition off the label is emptied, although LiveSpeed still holds 1800.
        job.window->UpdateRPM();
        QCOMPARE(job.window->findChild<QLabel*>("lblRPM")->text(), QString());
        QVERIFY(job.messages.texts.empty());
    }
};

QTEST_MAIN(FrmControlTest)
#include "frm_control_test.moc"
