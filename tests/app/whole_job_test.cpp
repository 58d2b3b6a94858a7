// A balancing job through the windows alone, on the simulated analyzer: two response channels
// and two planes set in the configuration dialog, acquisition switched on from the toolbar, the
// runs written from the control window, each plane's trial weight typed into a balance weights
// window, the trial and trim solutions read there. The trim run must bring the 1x of every
// response channel down to a tenth of the initial run's.

#include <QGroupBox>
#include <QRadioButton>
#include <QtTest>

#include "app/job_rig.h"

using namespace veltrim;
using test::JobRig;

namespace {

enum class TrialWeights { Keep, Remove };

void ChooseKeepOrRemove(frmBWeights* window, TrialWeights choice) {
    JobRig::Control<QRadioButton>(window, choice == TrialWeights::Keep ? "optWT_1" : "optWT_0")
        ->click();
}

// The whole job; plane 2 takes its weights on 36 fixed positions when `fixedPlane2`.
void WorkTheJob(TrialWeights choice, bool fixedPlane2) {
    JobRig rig;
    rig.ConfigureTwoChannelsAndTwoPlanes();
    const QString weight = JobRig::RotorTrialWeight();
    rig.StartAndTakeInitialRun();
    frmBWeights* first = rig.FirstWindow();
    JobRig::TypeInCell(first, 0, 1, weight);
    JobRig::TypeInCell(first, 0, 2, "0");
    ChooseKeepOrRemove(first, choice);
    rig.StepOn();
    rig.TakeRunAndStepOn();  // trial run 1, then plane 2's weights

    frmBWeights* second = rig.AddWindow();
    JobRig::Control<QToolButton>(second, "cmdPlane_1")->click();
    QCOMPARE(second->Plane(), 2);
    if (fixedPlane2) {
        JobRig::Control<QRadioButton>(second, "optBalLoc_1")->click();
        auto* count = JobRig::Control<QLineEdit>(second, "txtBAngle_1");
        count->setFocus();
        count->selectAll();
        QTest::keyClicks(count, "36");
        QTest::keyClick(count, Qt::Key_Tab);
        JobRig::TypeInCell(second, 9, 1, weight);  // the position at 90 degrees
    } else {
        JobRig::WeighPlaneTwo(second, weight);
    }
    QCOMPARE(rig.g.Log.Planes[1].WeightAngle[0], 90.0f);
    ChooseKeepOrRemove(second, choice);
    rig.StepOn();
    rig.TakeRunAndStepOn();  // trial run 2, then the trial solution
    QCOMPARE(rig.g.SolutionValid, kTrue);
    for (frmBWeights* w : {first, second}) {
        QCOMPARE(JobRig::Control<QGroupBox>(w, "Frame3")->title(),
                 QString("Trial Balance Solution"));
    }

    rig.StepOn();            // to the trim run, the corrections mounted by the simulator
    rig.TakeRunAndStepOn();  // the trim run, then the trim solution
    QCOMPARE(JobRig::Control<QGroupBox>(first, "Frame3")->title(),
             QString("Trim Balance Solution"));
    const int trim = rig.g.Log.PlaneCount + 1;
    for (int16_t channel : rig.g.ResponseChannels) {
        const double before = rig.g.Log.Runs[0].Amp1x[channel - 1];
        const double after = rig.g.Log.Runs[trim].Amp1x[channel - 1];
        QVERIFY2(after <= 0.1 * before,
                 qPrintable(QString("channel %1: %2 of %3").arg(channel).arg(after).arg(before)));
    }
    rig.Click("CWButton1");
    QVERIFY(rig.RunUntil([&] { return !rig.window->Cycle().Busy(); }));
}

class WholeJobTest : public QObject {
    Q_OBJECT

  private slots:
    void KeepingTheTrialWeights() { WorkTheJob(TrialWeights::Keep, false); }
    void RemovingTheTrialWeights() { WorkTheJob(TrialWeights::Remove, false); }
    void WithOnePlaneOnFixedLocations() { WorkTheJob(TrialWeights::Keep, true); }
};

}  // namespace

QTEST_MAIN(WholeJobTest)
#include "whole_job_test.moc"
