// How sure each correction is, under the weights of the balance weights window: every window shows
// the confidence of the plane it shows, and runs averaged over one block say why none is told.

#include <QLabel>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include "app/job_rig.h"
#include "balance/two_plane_scatter_job.h"

using namespace veltrim;
using test::JobRig;

namespace {

QString ConfidenceOf(frmBWeights* window) {
    auto* label = JobRig::Control<QLabel>(window, "lblConfidence");
    return label->isVisible() ? label->text() : QString("(not shown)");
}

// A click on a row of the Control window's step list, as the operator makes it.
void ClickStep(JobRig& rig, int row) {
    auto* grid = rig.window->findChild<QTableWidget*>("gridControl");
    QVERIFY(grid);
    const QPoint centre = grid->visualItemRect(grid->item(row, 1)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
}

}  // namespace

class FrmBWeightsAssuranceTest : public QObject {
    Q_OBJECT

  private slots:
    // The two-plane job of two_plane_scatter_job.h, its trim solution chosen in the step list.
    void eachWindowShowsTheConfidenceOfItsOwnPlane() {
        JobRig rig;
        test::TwoPlaneScatterJob(rig.g);
        rig.g.ResizeBuffers(rig.messages);
        rig.window->RebuildStepGrid();
        rig.window->Steps().MarkCompletedSteps();
        frmBWeights* first = rig.FirstWindow();
        frmBWeights* second = rig.AddWindow();
        JobRig::Control<QToolButton>(second, "cmdPlane_1")->click();
        QCOMPARE(second->Plane(), 2);

        ClickStep(rig, 8);  // "Calc Trim Solution"
        QCOMPARE(rig.g.SolutionValid, kTrue);
        QCOMPARE(rig.g.TrimMode, kTrue);
        QCOMPARE(ConfidenceOf(first), QString::fromUtf8(test::kPlane1Confidence));
        QCOMPARE(ConfidenceOf(second), QString::fromUtf8(test::kPlane2Confidence));
    }

    // One plane, two sensors, every run averaged over a single block: the scatter of one block
    // cannot be told, and the window says so rather than saying nothing.
    void runsOfOneBlockSayTheConfidenceIsUnknown() {
        JobRig rig;
        QVERIFY(test::EditConfigurationAndSave(rig.window.get(), [](frmConfig* dialog) {
            test::StepChannelType(dialog, 2, Qt::Key_Up, 6);  // unused -> acceleration
        }));
        rig.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));
        QCOMPARE(rig.g.Log.ResponseCount, int16_t(2));
        rig.g.Setup.Analyzer.Averages = 1;

        rig.StartAndTakeInitialRun();
        frmBWeights* window = rig.FirstWindow();
        JobRig::TypeInCell(window, 0, 1,
                           QString::number(SuggestedTrialWeight(BuiltInRotor(), 1), 'f', 2));
        rig.StepOn();
        rig.TakeRunAndStepOn();  // the trial run, then the trial solution
        QCOMPARE(rig.g.SolutionValid, kTrue);
        QCOMPARE(ConfidenceOf(window),
                 QString("Correction confidence unknown (one block per average)"));
        rig.Click("CWButton1");
        QVERIFY(rig.RunUntil([&] { return !rig.window->Cycle().Busy(); }));
    }
};

QTEST_MAIN(FrmBWeightsAssuranceTest)
#include "frm_bweights_assurance_test.moc"
