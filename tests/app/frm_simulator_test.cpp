// The simulated rotor's window: speed, noise, weights mounted by hand or by the job, and the
// revealed unbalance.

#include "app/frm_simulator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>
#include <cmath>

#include "acquisition/simulated_analyzer.h"
#include "core/global_values.h"

using namespace veltrim;

namespace {

// Channel 2 sees plane 1 through 2 at 30 degrees and plane 2 through 1 at 0 degrees; plane 3
// carries unbalance that a two-plane project must not show.
RotorModel TwoPlaneRotor() {
    // Channels and planes are zero-based here, so Channels[1] is channel 2 and Response[0] is its
    // answer to plane 1. Pairs are magnitude and angle in degrees.
    RotorModel r;
    r.SpeedRpm = 1800;
    r.Unbalance[0] = {3, 40};
    r.Unbalance[1] = {12.5f, 200};
    r.Unbalance[2] = {7, 0};
    r.Channels[1].Response[0] = {2, 30};
    r.Channels[1].Response[1] = {1, 0};
    return r;
}

template <typename T>
T* Find(QWidget& window, const char* name) {
    // QVERIFY cannot be used in a function that returns a value, because it leaves with a plain
    // return on failure. qFatal aborts and names the missing control instead.
    auto* widget = window.findChild<T*>(name);
    if (!widget) qFatal("no control %s", name);
    return widget;
}

QStringList Texts(QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

void CompareComplex(ComplexValue actual, double re, double im) {
    // A failure here returns from this helper only: it is recorded, but the calling test carries
    // on. The tolerance absorbs float rounding.
    QVERIFY2(
        std::abs(actual.re - re) < 1e-4 && std::abs(actual.im - im) < 1e-4,
        qPrintable(
            QString("(%1, %2) instead of (%3, %4)").arg(actual.re).arg(actual.im).arg(re).arg(im)));
}

}  // namespace

// Checks the simulator window against the analyzer it controls: input in the window must show up
// in the analyzer's rotor, weights and response, and job data must show up in the window. Each
// test creates the shared values first, then the clock, the analyzer and the window, since each
// later object is built on earlier ones. Job values set before construction are picked up at once;
// after later changes the test calls Refresh().
class FrmSimulatorTest : public QObject {
    Q_OBJECT

  private slots:
    void handWeightsChangeTheResponseByResponseTimesWeight() {
        GlobalValues g;
        g.Log.PlaneCount = 2;
        VirtualClock clock;
        SimulatedAnalyzer sim(g, TwoPlaneRotor(), clock);
        frmSimulator window(sim, g);
        QCOMPARE(window.windowTitle(), QString("Simulated Rotor"));
        auto* list = Find<QListWidget>(window, "lstWeights");
        QCOMPARE(Find<QComboBox>(window, "cmbPlane")->count(), 2);
        QVERIFY(Find<QCheckBox>(window, "chkFollowJob")->isChecked());
        QCOMPARE(Find<QPushButton>(window, "cmdMount")->text(), QString("Mount"));
        // The unbalance already produces a response, so the checks below compare differences from
        // this baseline, which leave just the effect of the mounted weights.
        const ComplexValue before = sim.OneTimes(2);

        // 2 @ 30 times 5 @ 60 is 10 @ 90.
        Find<QDoubleSpinBox>(window, "txtWeight")->setValue(5);
        Find<QDoubleSpinBox>(window, "txtAngle")->setValue(60);
        // Mounted on plane 1, the plane selected when the window opens. Channel 2 answers it with
        // 2 @ 30.
        Find<QPushButton>(window, "cmdMount")->click();
        // 2 @ 30 times 2 @ 270 is 4 @ 300, that is 2 - 2 sqrt(3) i.
        Find<QDoubleSpinBox>(window, "txtWeight")->setValue(2);
        Find<QDoubleSpinBox>(window, "txtAngle")->setValue(270);
        Find<QPushButton>(window, "cmdMount")->click();
        QCOMPARE(Texts(list), QStringList({"5.000 @ 060°", "2.000 @ 270°"}));
        // Mounting by hand takes the plane away from the job, otherwise the job's weights would
        // replace the hand's.
        QVERIFY(!Find<QCheckBox>(window, "chkFollowJob")->isChecked());
        ComplexValue now = sim.OneTimes(2);
        // Both weights add up as vectors: 10i plus 2 - 3.46i gives about 2 + 6.54i.
        CompareComplex({now.re - before.re, now.im - before.im}, 2, 10 - 2 * std::sqrt(3.0));

        // Removal acts on the selected row. Taking the first weight off removes its 10i and leaves
        // 2 - 3.46i.
        list->setCurrentRow(0);
        Find<QPushButton>(window, "cmdRemove")->click();
        QCOMPARE(Texts(list), QStringList({"2.000 @ 270°"}));
        now = sim.OneTimes(2);
        CompareComplex({now.re - before.re, now.im - before.im}, 2, -2 * std::sqrt(3.0));

        Find<QPushButton>(window, "cmdClear")->click();
        QCOMPARE(list->count(), 0);
        // Compared without a tolerance: with no weights left, the response must be the baseline
        // itself, with no rounding residue from the weights mounted before.
        QCOMPARE(sim.OneTimes(2), before);
        // All weights went on plane 1, so plane 2 must have stayed empty throughout.
        QVERIFY(sim.Weights().On(2).empty());
    }

    void speedAndNoiseApplyAtOnce() {
        GlobalValues g;
        VirtualClock clock;
        SimulatedAnalyzer sim(g, TwoPlaneRotor(), clock);
        frmSimulator window(sim, g);
        // A project without planes still offers plane 1.
        QCOMPARE(Find<QComboBox>(window, "cmbPlane")->count(), 1);
        QCOMPARE(Find<QDoubleSpinBox>(window, "txtSpeed")->value(), 1800.0);

        Find<QDoubleSpinBox>(window, "txtSpeed")->setValue(1500);
        // The clock has not moved since the input, so the new speed must not wait for the next
        // block.
        QCOMPARE(sim.SpeedNow(), 1500.0);

        Find<QDoubleSpinBox>(window, "txtNoise")->setValue(0.25);
        QCOMPARE(sim.Rotor().Channels[0].NoiseRms, 0.0);  // the tach
        // Channel numbers start at 1 and the array at 0. The single noise setting goes to each
        // channel from 2 up, while channel 1 stays noiseless.
        for (int channel = 2; channel <= kChannels; ++channel) {
            QCOMPARE(sim.Rotor().Channels[channel - 1].NoiseRms, 0.25);
        }
    }

    void revealShowsTheUnbalanceOfTheProjectsPlanes() {
        GlobalValues g;
        g.Log.PlaneCount = 2;
        VirtualClock clock;
        SimulatedAnalyzer sim(g, TwoPlaneRotor(), clock);
        frmSimulator window(sim, g);
        auto* label = Find<QLabel>(window, "lblUnbalance");
        QVERIFY(label->text().isEmpty());

        Find<QPushButton>(window, "cmdReveal")->click();
        // Magnitudes show four significant digits, so 3 becomes 3.000 and 12.5 becomes 12.50;
        // angles are padded to three digits. Plane 3 is in the rotor but not in the project, so it
        // is left out.
        QCOMPARE(label->text(), QString("Plane 1: 3.000 @ 040°\nPlane 2: 12.50 @ 200°"));

        g.Log.PlaneCount = 3;
        // Once revealed, the unbalance stays revealed: a refresh adds plane 3 without another
        // click, and the plane list grows with it.
        window.Refresh();
        QCOMPARE(label->text(),
                 QString("Plane 1: 3.000 @ 040°\nPlane 2: 12.50 @ 200°\nPlane 3: 7.000 @ 000°"));
        QCOMPARE(Find<QComboBox>(window, "cmbPlane")->count(), 3);
    }

    void followJobTogglesBetweenTheJobAndTheHand() {
        GlobalValues g;
        g.Log.PlaneCount = 2;
        // Set before the window exists, so its first display must already list the job's 4 @ 90 on
        // plane 1.
        g.Log.CurrentRun = 1;  // the trial run of plane 1
        g.Log.Planes[0].WeightMag[0] = 4;
        g.Log.Planes[0].WeightAngle[0] = 90;
        VirtualClock clock;
        SimulatedAnalyzer sim(g, TwoPlaneRotor(), clock);
        frmSimulator window(sim, g);
        auto* follow = Find<QCheckBox>(window, "chkFollowJob");
        auto* list = Find<QListWidget>(window, "lstWeights");
        QVERIFY(follow->isChecked());
        QCOMPARE(Texts(list), QStringList({"4.000 @ 090°"}));

        follow->click();
        QVERIFY(!sim.Weights().FollowsJob(1));
        // Unticking hands the job's weights over to the hand instead of clearing them, so the
        // rotor does not change at that moment.
        QCOMPARE(sim.Weights().On(1), std::vector<PolarVector>({{4, 90}}));

        // Back to the initial run: the job would take the trial weight off, the hand keeps it.
        g.Log.CurrentRun = 0;
        window.Refresh();
        QCOMPARE(Texts(list), QStringList({"4.000 @ 090°"}));

        // Following is kept per plane: plane 2 still follows the job and has no weight, and
        // returning to plane 1 finds its box still unticked.
        Find<QComboBox>(window, "cmbPlane")->setCurrentIndex(1);
        QVERIFY(follow->isChecked());
        QCOMPARE(list->count(), 0);
        Find<QComboBox>(window, "cmbPlane")->setCurrentIndex(0);
        QVERIFY(!follow->isChecked());

        // Ticking again drops the hand's weight. The job is at the initial run, where nothing is
        // mounted, so the list empties.
        follow->click();
        QVERIFY(sim.Weights().FollowsJob(1));
        QCOMPARE(list->count(), 0);

        // With the trial run current again, the weight comes back from the job's data, which shows
        // that the plane really follows it.
        g.Log.CurrentRun = 1;
        window.Refresh();
        QCOMPARE(Texts(list), QStringList({"4.000 @ 090°"}));
    }
};

QTEST_MAIN(FrmSimulatorTest)
#include "frm_simulator_test.moc"
