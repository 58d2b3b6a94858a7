// A written run is the operator's record in the windows too: declining to acquire into it again
// keeps it on show while blocks go on arriving, and clearing it from the Control menu or the
// control window asks first, with "No" keeping it.

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QtTest>
#include <functional>

#include "app/job_rig.h"
#include "core/number_format.h"
#include "display/frm_display.h"

using namespace veltrim;
using test::JobRig;

namespace {

// The operator's answer to a question box. The box is modal, so the program goes on processing
// blocks while it is open: `whileOpen` lets that happen before the answer is given.
struct SlowAnswer : Confirmation {
    bool Confirm(const std::string& question, const std::string&) override {
        questions.push_back(question);
        if (whileOpen) whileOpen();
        return answer;
    }
    bool answer = false;
    std::function<void()> whileOpen;
    std::vector<std::string> questions;
};

void ClickCell(QTableWidget* grid, int row, int column) {
    const QRect cell = grid->visualItemRect(grid->item(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// The readings of one response channel, as the run grid writes them.
QStringList ShownReadings(const BalanceRun& run, int channel) {
    return {QString::fromStdString(FormatValue(run.Speed)),
            QString::fromStdString(FormatValue(run.Overall[channel - 1])),
            QString::fromStdString(FormatValue(run.Amp1x[channel - 1]))};
}

QStringList GridColumn(QTableWidget* grid, int column) {
    return {grid->item(1, column)->text(), grid->item(2, column)->text(),
            grid->item(3, column)->text()};
}

}  // namespace

class WrittenRunWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // The initial run is written; the job goes on to the trial weights with acquisition running.
    // A click on the "Init Run" column asks; answered No while blocks keep coming, the column and
    // the record keep the written readings, and the step stays complete.
    void aDeclinedRunKeepsShowingWhatWasWritten() {
        JobRig rig;
        rig.StartAndTakeInitialRun();
        rig.ContinueUntilAveraged();  // on "Add Trial Wts ( 1)", reading without writing
        const BalanceRun written = rig.g.Log.Runs[0];
        QVERIFY(written.Speed > 0);

        rig.window->findChild<QAction*>("mnuWindowAddPlot")->trigger();
        QVERIFY(!rig.window->PlotWindows().empty());
        frmDisplay* plot = rig.window->PlotWindows().back();
        const int channel = plot->SelectedChannel();
        QVERIFY(channel >= 1);
        auto* grid = plot->findChild<QTableWidget*>("gridData");
        QCOMPARE(GridColumn(grid, 1), ShownReadings(written, channel));

        SlowAnswer no;
        no.whileOpen = [&] { rig.RunFor(4 * 0.8); };  // four more blocks while the box is open
        rig.window->Steps().SetConfirmation(no);
        ClickCell(grid, 2, 1);
        QCoreApplication::processEvents();  // the click is handled, then the step follows
        QCOMPARE(no.questions, std::vector<std::string>{
                                   "Run Init Run holds written readings. Acquire into it again?"});
        rig.RunFor(4 * 0.8);

        QCOMPARE(rig.g.Log.Runs[0].Overall, written.Overall);
        QCOMPARE(rig.g.Log.Runs[0].Amp1x, written.Amp1x);
        QCOMPARE(rig.g.Log.Runs[0].Phase1x, written.Phase1x);
        QCOMPARE(rig.g.Log.Runs[0].Speed, written.Speed);
        QCOMPARE(GridColumn(grid, 1), ShownReadings(written, channel));
        QCOMPARE(rig.window->Steps().StepLabel(1), std::string(" 1*"));
        QCOMPARE(no.questions.size(), std::size_t(1));
        rig.Click("CWButton1");
        QVERIFY(rig.RunUntil([&] { return !rig.window->Cycle().Busy(); }));
    }

    // Switched on at the written initial run, the question comes first: while its box is open
    // (longer than the start timer's half second) the analyzer is not started, so no message of
    // its own can open over the question.
    void theQuestionAtAWrittenRunIsAnsweredBeforeTheAnalyzerStarts() {
        JobRig rig;
        rig.StartAndTakeInitialRun();
        rig.Click("CWButton1");
        QVERIFY(rig.RunUntil([&] { return !rig.window->Cycle().Busy(); }));
        rig.window->Steps().SelectStep(1);
        QCOMPARE(rig.g.CurrentRun(), int16_t(0));

        SlowAnswer no;
        std::vector<std::string> statusesWhileOpen;
        bool startedWhileOpen = false;
        no.whileOpen = [&] {
            QTest::qWait(800);
            startedWhileOpen = rig.window->Cycle().Busy();
            statusesWhileOpen.push_back(rig.Status().toStdString());
        };
        rig.window->Steps().SetConfirmation(no);
        rig.messages.texts.clear();
        rig.Click("CWButton1");
        QCOMPARE(no.questions.size(), std::size_t(1));
        QVERIFY(!startedWhileOpen);
        QVERIFY(rig.messages.texts.empty());
        QVERIFY(statusesWhileOpen.front().rfind("Initializing", 0) != 0);
        // Answered, acquisition starts as asked.
        QVERIFY(rig.RunUntil([&] { return rig.window->Cycle().Busy(); }));
        rig.Click("CWButton1");
        QVERIFY(rig.RunUntil([&] { return !rig.window->Cycle().Busy(); }));
    }

    // With the trial run written and the job on the second plane's weights, the plot window's
    // current column is "TRun 1". A click from another window onto the "Init Run" column asks
    // about the initial run only, not about the column the click left.
    void aClickOnAnotherWrittenColumnAsksAboutThatRunOnly() {
        JobRig rig;
        rig.SetTwoChannelsAndTwoPlanes();
        rig.StartAndTakeInitialRun();
        JobRig::TypeInCell(rig.FirstWindow(), 0, 1, JobRig::RotorTrialWeight());
        rig.StepOn();
        rig.TakeRunAndStepOn();  // trial run 1, then plane 2's weights
        QCOMPARE(rig.g.CurrentStep, int16_t(4));
        rig.ContinueUntilAveraged();

        rig.window->findChild<QAction*>("mnuWindowAddPlot")->trigger();
        frmDisplay* plot = rig.window->PlotWindows().back();
        auto* grid = plot->findChild<QTableWidget*>("gridData");
        QCOMPARE(grid->currentColumn(), 2);
        // The operator was last in the balance weights window.
        rig.window->findChild<QMdiArea*>()->setActiveSubWindow(
            qobject_cast<QMdiSubWindow*>(rig.FirstWindow()->parentWidget()));
        QCoreApplication::processEvents();

        SlowAnswer no;
        no.whileOpen = [&] { rig.RunFor(0.8); };  // what was due after the click happens meanwhile
        rig.window->Steps().SetConfirmation(no);
        ClickCell(grid, 2, 1);
        rig.RunFor(0.8);
        QCOMPARE(no.questions, std::vector<std::string>{
                                   "Run Init Run holds written readings. Acquire into it again?"});
        QCOMPARE(rig.g.CurrentStep, int16_t(1));
        rig.Click("CWButton1");
        QVERIFY(rig.RunUntil([&] { return !rig.window->Cycle().Busy(); }));
    }

    // Control > "Clear Current Step" and the control window's button on the written initial run:
    // a No keeps it, a Yes clears it.
    void clearingAWrittenRunAsksFirst() {
        for (const bool fromButton : {false, true}) {
            for (const bool answer : {false, true}) {
                JobRig rig;
                rig.StartAndTakeInitialRun();
                rig.Click("CWButton1");
                QVERIFY(rig.RunUntil([&] { return !rig.window->Cycle().Busy(); }));
                rig.window->Steps().GridClick(1);  // back on "Initial Run  0"
                const float speed = rig.g.Log.Runs[0].Speed;
                QVERIFY(speed > 0);

                SlowAnswer confirmation;
                confirmation.answer = answer;
                rig.window->Steps().SetConfirmation(confirmation);
                if (fromButton) {
                    rig.Click("cmdTB_2");
                } else {
                    QAction* item = rig.window->findChild<QAction*>("mnuControlClearStep");
                    QVERIFY(item->isEnabled());
                    item->trigger();
                }
                QCOMPARE(confirmation.questions,
                         std::vector<std::string>{"Clear Current Balance Step?\n"
                                                  "The written readings of run Init Run are "
                                                  "lost."});
                QCOMPARE(rig.g.Log.Runs[0].Speed, answer ? 0.f : speed);
                QCOMPARE(rig.window->Steps().StepLabel(1), std::string(answer ? " 1" : " 1*"));
                QCOMPARE(rig.g.CurrentStep, int16_t(1));
            }
        }
        // A plane's trial weights hold no readings: they are cleared without a question.
        JobRig rig;
        rig.StartAndTakeInitialRun();  // on "Add Trial Wts ( 1)"
        rig.Click("CWButton1");
        QVERIFY(rig.RunUntil([&] { return !rig.window->Cycle().Busy(); }));
        SlowAnswer confirmation;
        rig.window->Steps().SetConfirmation(confirmation);
        rig.g.Log.Planes[0].WeightMag[0] = 2;
        rig.window->findChild<QAction*>("mnuControlClearStep")->trigger();
        QVERIFY(confirmation.questions.empty());
        QCOMPARE(rig.g.Log.Planes[0].WeightMag[0], 0.f);
        QVERIFY(rig.g.Log.Runs[0].Speed > 0);
    }
};

QTEST_MAIN(WrittenRunWindowTest)
#include "written_run_window_test.moc"
