// The run data grid worked with the keyboard and the mouse: headers per plane count, the cells as
// views of the run records, choosing a run by its column, and typed values reaching the records,
// refused, dropped or followed by the step marks.

#include "display/run_data_grid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>
#include <memory>

#include "core/test_support.h"
#include "job/two_plane_job.h"

using namespace veltrim;

namespace {

struct RecordingView : JobView {
    void HighlightStep(int row) override { highlighted = row; }
    int highlighted = -1;
};

// Counts the typed readings the job tells its windows of.
struct TypedReadings : JobListener {
    void RunChanged(int, RunChange how) override { count += how == RunChange::Typed ? 1 : 0; }
    int count = 0;
};

// A two-plane job (tach on channel 1, pickups on channels 2 and 3) and one grid over it, shown
// and active so that keys and clicks reach it as they reach the operator's.
struct GridRig {
    explicit GridRig(int planes = 2, int channel = 2) {
        test::MakeTwoPlaneJob(g, folder / "job");
        g.Log.PlaneCount = int16_t(planes);
        g.RecomputeDerived();
        g.CurrentRun() = 0;
        job.Listen(typed);
        grid = std::make_unique<RunDataGrid>(job);
        grid->SetChannel(channel);
        grid->resize(800, 120);
        grid->show();
        grid->activateWindow();
        [&] { QVERIFY(QTest::qWaitForWindowActive(grid.get())); }();
        editor = grid->findChild<QLineEdit*>("txtData");
    }
    QString Cell(int row, int column) const { return grid->item(row, column)->text(); }
    QString StepLabel(int row) { return QString::fromStdString(job.Steps().StepLabel(row)); }
    QStringList Messages() const {
        QStringList shown;
        for (const std::string& text : messages.texts) shown << QString::fromStdString(text);
        return shown;
    }
    void Click(int row, int column) {
        const QRect cell = grid->visualItemRect(grid->item(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // The first key on the grid opens the editor, the rest goes into it.
    void Type(int row, int column, const QString& text) {
        grid->setFocus();
        grid->setCurrentCell(row, column);
        QTest::keyClicks(grid.get(), text.left(1));
        QTest::keyClicks(editor, text.mid(1));
    }
    // Marks slot `slot` complete: a speed and, on both pickups, an overall and a 1x amplitude.
    void Complete(int slot) {
        BalanceRun& run = g.Log.Runs[slot];
        run.Speed = 1800;
        for (int index : {1, 2}) {
            run.Overall[index] = 3;
            run.Amp1x[index] = 2;
        }
    }

    test::ScratchFolder folder;
    test::RecordingMessages messages;
    test::FixedClock clock;
    PosixFileSystem fs;
    RecordingView view;
    VirtualClock simulationClock;
    BalancingJob job{fs, messages, clock, view, AnalyzerSetup{}, simulationClock};
    GlobalValues& g = job.Globals();
    TypedReadings typed;
    std::unique_ptr<RunDataGrid> grid;
    QLineEdit* editor = nullptr;
};

}  // namespace

class RunDataGridTest : public QObject {
    Q_OBJECT

  private slots:
    void NamesAndLayout() {
        GridRig rig;
        QCOMPARE(rig.grid->objectName(), QString("gridData"));
        QCOMPARE(rig.grid->accessibleName(), QString("Run Data"));
        QVERIFY(!rig.editor->accessibleName().isEmpty());
        QVERIFY(!rig.editor->isVisible());
        QVERIFY(!rig.grid->horizontalHeader()->isVisible());
        QVERIFY(!rig.grid->verticalHeader()->isVisible());
        QCOMPARE(rig.grid->rowCount(), 5);
        // 1200 twips is 80 pixels, widened where the font needs more for "Balance Run".
        QVERIFY(rig.grid->columnWidth(0) >= 80);
        QVERIFY(rig.grid->columnWidth(0) >
                rig.grid->fontMetrics().horizontalAdvance("Balance Run"));
        // 800 twips is 53 pixels, widened where the font needs more for "8.888E+05".
        const int widest = rig.grid->fontMetrics().horizontalAdvance("8.888E+05");
        QVERIFY(rig.grid->columnWidth(1) >= 53);
        QVERIFY(rig.grid->columnWidth(1) > widest);
        // The labels are no cells to land on or type into.
        QCOMPARE(rig.grid->item(0, 1)->flags(), Qt::NoItemFlags);
        QCOMPARE(rig.grid->item(2, 0)->flags(), Qt::NoItemFlags);
        QVERIFY(rig.grid->item(2, 1)->flags() & Qt::ItemIsSelectable);
        QCOMPARE(rig.grid->item(1, 0)->textAlignment(), int(Qt::AlignCenter));
        QCOMPARE(rig.grid->item(1, 2)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    }

    void Headers_data() {
        QTest::addColumn<int>("planes");
        QTest::addColumn<QStringList>("headers");
        QTest::newRow("one plane")
            << 1 << QStringList{"Balance Run", "Init Run", "TRun 1", "Trim Run"};
        QTest::newRow("eight planes")
            << 8 << QStringList{"Balance Run", "Init Run", "TRun 1", "TRun 2", "TRun 3",  "TRun 4",
                                "TRun 5",      "TRun 6",   "TRun 7", "TRun 8", "Trim Run"};
    }
    void Headers() {
        QFETCH(int, planes);
        QFETCH(QStringList, headers);
        GridRig rig(planes);
        QCOMPARE(rig.grid->columnCount(), headers.size());
        for (int c = 0; c < headers.size(); ++c) QCOMPARE(rig.Cell(0, c), headers[c]);
        const QStringList labels{"Speed", "Overall", "1x Amp", "1x Phase"};
        for (int r = 1; r <= 4; ++r) QCOMPARE(rig.Cell(r, 0), labels[r - 1]);
    }

    void EightPlanesScrollSidewaysWithEveryRowInView() {
        GridRig rig(8);
        rig.grid->resize(300, rig.grid->height());  // far less than eleven columns need
        QTest::qWait(1);
        QVERIFY(rig.grid->horizontalScrollBar()->isVisible());
        const QRect phase = rig.grid->visualItemRect(rig.grid->item(4, 1));
        QVERIFY(rig.grid->viewport()->rect().contains(phase));
    }

    void CellsShowTheRecordsOfTheChannel() {
        GridRig rig;
        BalanceRun& trim = rig.g.Log.Runs[3];  // two planes: slot 3 is the trim run, column 4
        trim.Speed = 1234.4f;
        trim.Overall[1] = 3;
        trim.Amp1x[1] = 2.5f;
        trim.Phase1x[1] = 7.6f;
        trim.Amp1x[2] = 0.25f;
        rig.grid->UpdateGridData(0);
        // "#######0." for 1234.4, "0.000" below 10, the phase rounded to 8 with three digits.
        QCOMPARE(rig.Cell(1, 4), QString("1234."));
        QCOMPARE(rig.Cell(2, 4), QString("3.000"));
        QCOMPARE(rig.Cell(3, 4), QString("2.500"));
        QCOMPARE(rig.Cell(4, 4), QString("  008"));
        rig.grid->SetChannel(3);
        QCOMPARE(rig.Cell(3, 4), QString(".2500"));  // ".0000" below 1
        QCOMPARE(rig.Cell(1, 4), QString("1234."));  // the speed is every channel's
        rig.grid->SetChannel(0);
        QCOMPARE(rig.Cell(1, 4), QString("1234."));
        QCOMPARE(rig.Cell(3, 4), QString());
    }

    void UpdateGridDataRefreshesOneColumnOrAll() {
        GridRig rig;
        rig.g.Log.Runs[0].Speed = 100;
        rig.g.Log.Runs[1].Speed = 200;
        rig.grid->UpdateGridData(1);  // run 1 is column 2 alone
        QCOMPARE(rig.Cell(1, 1), QString(" 0.00"));
        QCOMPARE(rig.Cell(1, 2), QString("200.0"));
        rig.grid->UpdateGridData(0);
        QCOMPARE(rig.Cell(1, 1), QString("100.0"));
    }

    void ClickingAColumnChoosesItsRun() {
        GridRig rig;
        rig.grid->setFocus();
        rig.Click(2, 4);                       // two planes: the last of five columns
        QCOMPARE(int(rig.g.CurrentRun()), 3);  // PlaneCount + 1
        QCOMPARE(rig.view.highlighted, 7);     // 2 x PlaneCount + 3
        rig.view.highlighted = -1;
        rig.Click(4, 4);  // CurrentRun's own column
        QCOMPARE(int(rig.g.CurrentRun()), 3);
        QCOMPARE(rig.view.highlighted, -1);
        rig.Click(1, 2);  // trial run 1: slot 1, step row 3
        QCOMPARE(int(rig.g.CurrentRun()), 1);
        QCOMPARE(rig.view.highlighted, 3);
        rig.Click(0, 1);  // a header is no cell to land on
        QCOMPARE(int(rig.g.CurrentRun()), 1);
    }

    void FocusAndActivationSelectTheStepButKeepTheRun() {
        GridRig rig;
        rig.grid->setCurrentCell(1, 2);  // chooses slot 1
        rig.g.CurrentRun() = 0;          // the step control moved on without the grid
        rig.view.highlighted = -1;
        rig.grid->SelectStepOfCurrentColumn();
        QCOMPARE(rig.view.highlighted, 3);
        QCOMPARE(int(rig.g.CurrentRun()), 0);
    }

    void TheOperatorComingToTheGridSelectsTheStep() {
        GridRig rig;
        rig.grid->setCurrentCell(1, 2);
        rig.grid->clearFocus();
        rig.view.highlighted = -1;
        rig.grid->setFocus(Qt::TabFocusReason);
        QCOMPARE(rig.view.highlighted, 3);  // trial run 1's row
        // The focus coming back from the grid's own editor is no arrival.
        rig.view.highlighted = -1;
        rig.Type(1, 2, "5");
        QTest::keyClick(rig.editor, Qt::Key_Escape);
        QVERIFY(rig.grid->hasFocus());
        QCOMPARE(rig.view.highlighted, -1);
    }

    void TheCurrentColumnFollowsCurrentRun() {
        GridRig rig;
        rig.g.CurrentRun() = 2;  // chosen in the step control
        rig.grid->UpdateGridData(2);
        QCOMPARE(rig.grid->currentColumn(), 3);
        rig.grid->SelectStepOfCurrentColumn();
        QCOMPARE(rig.view.highlighted, 5);  // trial run 2's row, the run acquisition writes into
        QCOMPARE(int(rig.g.CurrentRun()), 2);
        rig.g.CurrentRun() = 3;   // the trim run
        rig.grid->SetChannel(3);  // a rebuilt grid starts there too
        QCOMPARE(rig.grid->currentColumn(), 4);
        QCOMPARE(int(rig.g.CurrentRun()), 3);
    }

    void OpeningTheEditor_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("opened");
        // The cell shows the speed of slot 0, 1800 in "#######0.".
        QTest::newRow("a digit") << int(Qt::Key_7) << "7";
        QTest::newRow("Enter") << int(Qt::Key_Return) << "1800.";
        QTest::newRow("space") << int(Qt::Key_Space) << "1800.";
    }
    void OpeningTheEditor() {
        QFETCH(int, key);
        QFETCH(QString, opened);
        GridRig rig;
        rig.g.Log.Runs[0].Speed = 1800;
        rig.grid->UpdateGridData(0);
        rig.grid->setFocus();
        rig.grid->setCurrentCell(1, 1);
        QTest::keyClick(rig.grid.get(), Qt::Key(key));
        QVERIFY(rig.grid->Editing());
        QCOMPARE(rig.editor->text(), opened);
        QTest::keyClick(rig.editor, Qt::Key_Escape);
        QVERIFY(!rig.grid->Editing());
    }

    void CellsThatTakeNoValueOpenNoEditor() {
        GridRig rig(2, 0);
        rig.grid->setFocus();
        rig.grid->setCurrentCell(3, 1);  // a channel row while no channel is shown
        QTest::keyClick(rig.grid.get(), Qt::Key_7);
        QVERIFY(!rig.grid->Editing());
        rig.grid->setCurrentCell(1, 1);  // the speed is there without a channel
        QTest::keyClick(rig.grid.get(), Qt::Key_7);
        QVERIFY(rig.grid->Editing());
    }

    void StoredValues_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<float>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("zero speed") << 1 << "0" << 0.f << " 0.00";
        QTest::newRow("overall") << 2 << "12.5" << 12.5f << "12.50";
        QTest::newRow("1x amplitude") << 3 << "2.5" << 2.5f << "2.500";
        QTest::newRow("phase above 360") << 4 << "400" << 400.f << "  400";
        QTest::newRow("phase rounded") << 4 << "7.6" << 7.6f << "  008";
        QTest::newRow("no leading number") << 2 << "abc" << 0.f << " 0.00";
    }
    void StoredValues() {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(float, stored);
        QFETCH(QString, shown);
        GridRig rig;
        rig.Complete(1);
        rig.g.Log.Runs[1].Phase1x[1] = 90;
        rig.grid->UpdateGridData(0);
        rig.typed.count = 0;
        rig.Type(row, 2, typed);  // slot 1, channel 2
        QTest::keyClick(rig.editor, Qt::Key_Tab);
        const BalanceRun& run = rig.g.Log.Runs[1];
        const float fields[] = {run.Speed, run.Overall[1], run.Amp1x[1], run.Phase1x[1]};
        QCOMPARE(fields[row - 1], stored);
        QCOMPARE(rig.Cell(row, 2), shown);
        QVERIFY(!rig.grid->Editing());
        QCOMPARE(rig.typed.count, 1);
        QVERIFY(rig.messages.texts.empty());
    }

    void ANegativeValueIsRefused() {
        GridRig rig;
        rig.Complete(1);
        rig.grid->UpdateGridData(0);
        rig.Type(3, 2, "-1");
        QTest::keyClick(rig.editor, Qt::Key_Return);
        QCOMPARE(rig.Messages(), QStringList{"Invalid Value Entered.\r\n0. < Value "});
        QCOMPARE(rig.g.Log.Runs[1].Amp1x[1], 2.f);
        QCOMPARE(rig.Cell(3, 2), QString("2.000"));
        QVERIFY(!rig.grid->Editing());
    }

    void ANumberBeyondAFloatKeepsTheEditorOpen() {
        GridRig rig;
        rig.Complete(1);
        rig.grid->UpdateGridData(0);
        rig.Type(3, 2, "1e999");
        QTest::keyClick(rig.editor, Qt::Key_Return);
        QCOMPARE(rig.Messages(), QStringList{"The value is not a number."});
        QCOMPARE(rig.g.Log.Runs[1].Amp1x[1], 2.f);
        QCOMPARE(rig.Cell(3, 2), QString("2.000"));
        QVERIFY(rig.grid->Editing());
        QCOMPARE(rig.editor->selectedText(), QString("1e999"));
        QVERIFY(rig.editor->hasFocus());
        QCOMPARE(rig.grid->currentRow(), 3);  // Enter did not move on
        // Retyped, the value goes in.
        QTest::keyClicks(rig.editor, "4");
        QTest::keyClick(rig.editor, Qt::Key_Return);
        QCOMPARE(rig.g.Log.Runs[1].Amp1x[1], 4.f);
        QCOMPARE(rig.grid->currentRow(), 4);
    }

    // After a refusal a click on another run's column moves neither the current cell nor the run
    // nor the step, and the message shows once; the editor keeps the focus over its cell.
    void ARefusedEntryKeepsItsCellWhenAnotherColumnIsClicked() {
        GridRig rig;
        rig.Complete(1);
        rig.grid->UpdateGridData(0);
        rig.Type(3, 2, "1e999");
        QTest::keyClick(rig.editor, Qt::Key_Return);
        QCOMPARE(rig.Messages().size(), 1);
        const int step = rig.view.highlighted;
        rig.Click(2, 3);
        QCOMPARE(rig.Messages().size(), 1);
        QCOMPARE(rig.grid->currentRow(), 3);
        QCOMPARE(rig.grid->currentColumn(), 2);
        QCOMPARE(int(rig.g.CurrentRun()), 1);
        QCOMPARE(rig.view.highlighted, step);
        QVERIFY(rig.grid->Editing());
        QVERIFY(rig.editor->hasFocus());
        QCOMPARE(rig.editor->text(), QString("1e999"));
        QVERIFY(rig.grid->visualItemRect(rig.grid->item(3, 2))
                    .contains(rig.editor->geometry().center()));
    }

    void KeysMoveWithinTheColumn_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<int>("to");
        const int enter = Qt::Key_Return;
        QTest::newRow("Enter moves down") << 2 << enter << false << 3;
        QTest::newRow("Enter on the last row wraps to the first") << 4 << enter << false << 1;
        QTest::newRow("Shift+Enter moves up") << 3 << enter << true << 2;
        QTest::newRow("Shift+Enter on the first row wraps to the last") << 1 << enter << true << 4;
        QTest::newRow("Up") << 3 << int(Qt::Key_Up) << false << 2;
        QTest::newRow("Up stays below the headers") << 1 << int(Qt::Key_Up) << false << 1;
        QTest::newRow("Down stops at the last row") << 4 << int(Qt::Key_Down) << false << 4;
    }
    void KeysMoveWithinTheColumn() {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(int, to);
        GridRig rig;
        rig.Type(from, 2, "5");
        QTest::keyClick(rig.editor, Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(rig.grid->currentRow(), to);
        QCOMPARE(rig.grid->currentColumn(), 2);
        QVERIFY(rig.grid->hasFocus());
        QVERIFY(!rig.grid->Editing());
        // The value went into slot 1 on the way: "5" in "0.000" (speed "0.000" too, below 10).
        QCOMPARE(rig.Cell(from, 2), from == 4 ? QString("  005") : QString("5.000"));
    }

    void ADoubleClickOpensWithTheCellsText() {
        GridRig rig;
        rig.g.Log.Runs[1].Overall[1] = 3;
        rig.grid->UpdateGridData(0);
        const QRect cell = rig.grid->visualItemRect(rig.grid->item(2, 2));
        QTest::mouseClick(rig.grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(rig.grid->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(rig.grid->Editing());
        QCOMPARE(rig.editor->text(), QString("3.000"));
        QCOMPARE(rig.editor->cursorPosition(), 5);  // the caret after the text's end
    }

    void EscLeavesRecordAndCell() {
        GridRig rig;
        rig.Complete(1);
        rig.grid->UpdateGridData(0);
        rig.typed.count = 0;
        rig.Type(2, 2, "55");
        QTest::keyClick(rig.editor, Qt::Key_Escape);
        QCOMPARE(rig.g.Log.Runs[1].Overall[1], 3.f);
        QCOMPARE(rig.Cell(2, 2), QString("3.000"));
        QVERIFY(!rig.grid->Editing());
        QCOMPARE(rig.typed.count, 0);
    }

    void ARefreshLeavesTheEditorsText() {
        GridRig rig;
        rig.Type(1, 1, "12");
        rig.g.Log.Runs[0].Speed = 900;
        rig.grid->UpdateGridData(0);
        QCOMPARE(rig.Cell(1, 1), QString("900.0"));
        QCOMPARE(rig.editor->text(), QString("12"));
        QVERIFY(rig.grid->Editing());
        rig.grid->HideEditor();
        QVERIFY(!rig.grid->Editing());
        QCOMPARE(rig.g.Log.Runs[0].Speed, 900.f);
    }

    // The typed text belongs to the layout it was typed in; the rebuilt grid drops it.
    void ARebuildDropsAPendingEdit() {
        GridRig rig;
        rig.g.Log.Runs[0].Amp1x[1] = 2;
        rig.Type(3, 1, "9");
        rig.grid->SetChannel(3);
        QVERIFY(!rig.grid->Editing());
        QCOMPARE(rig.g.Log.Runs[0].Amp1x[1], 2.f);
        QCOMPARE(rig.g.Log.Runs[0].Amp1x[2], 0.f);
    }

    void ZeroingTheInitialRunsAmplitudeRemovesItsMark() {
        GridRig rig;
        rig.Complete(0);
        rig.job.Steps().MarkCompletedSteps();
        rig.grid->UpdateGridData(0);
        QCOMPARE(rig.StepLabel(1), QString(" 1*"));
        rig.typed.count = 0;
        rig.Type(3, 1, "0");
        QTest::keyClick(rig.editor, Qt::Key_Return);
        QCOMPARE(rig.g.Log.Runs[0].Amp1x[1], 0.f);
        QCOMPARE(rig.StepLabel(1), QString(" 1"));
        QCOMPARE(int(rig.g.CurrentRun()), 0);  // slot 0 fails: CurrentRun stays
        QCOMPARE(rig.typed.count, 1);
    }

    // Completing slot 0 moves CurrentRun on to slot 1; Enter then lands in column 1 again, which
    // chooses slot 0 once more, while Tab leaves the recomputed run.
    void EnterChoosesTheColumnsRunAgainAfterTheRecomputation_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("run");
        QTest::newRow("Enter") << int(Qt::Key_Return) << 0;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << 1;
    }
    void EnterChoosesTheColumnsRunAgainAfterTheRecomputation() {
        QFETCH(int, key);
        QFETCH(int, run);
        GridRig rig;
        rig.Complete(0);
        rig.Complete(1);
        rig.g.Log.Runs[0].Amp1x[2] = 0;  // channel 3 lacks its 1x amplitude in slot 0
        rig.grid->SetChannel(3);
        rig.Type(3, 1, "2");
        rig.view.highlighted = -1;
        QTest::keyClick(rig.editor, Qt::Key(key));
        QCOMPARE(int(rig.g.CurrentRun()), run);
        if (run == 0) QCOMPARE(rig.view.highlighted, 1);  // the initial run's step again
    }
};

QTEST_MAIN(RunDataGridTest)
#include "run_data_grid_test.moc"
