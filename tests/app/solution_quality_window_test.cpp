// The job's warnings and the predicted vibration in the windows: a trial weight far too small is
// named in the status bar and the balance weights window as soon as its run is written, and the
// solution shows what it should leave on each response channel, how sure each correction is, the
// choice of least squares or min-max, and the balance quality.

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>

#include "app/job_rig.h"
#include "core/rotor_data.h"

using namespace veltrim;
using test::JobRig;

namespace {

class SolutionQualityWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void ATooSmallTrialWeightIsNamedAndTheSolutionShowsItsPrediction() {
        JobRig rig;
        rig.ConfigureTwoChannelsAndTwoPlanes();
        const QString weight = JobRig::RotorTrialWeight();
        // A twentieth of the weight the rotor needs moves the 1x by a few percent at most.
        const QString tiny = QString::number(weight.toDouble() / 20, 'f', 3);
        rig.StartAndTakeInitialRun();
        frmBWeights* first = rig.FirstWindow();
        auto* warnings = JobRig::Control<QLabel>(first, "lblJobWarnings");
        QVERIFY(warnings->isHidden());
        JobRig::TypeInCell(first, 0, 1, tiny);
        JobRig::TypeInCell(first, 0, 2, "0");
        rig.StepOn();
        rig.ContinueUntilAveraged();
        QVERIFY(rig.RunUntil([&] { return rig.Button("cmdTB_3")->isEnabled(); }));
        rig.Click("cmdTB_3");  // trial run 1 written, and kept although too small
        QVERIFY2(rig.Status().startsWith("Trial weight on plane 1 too small: 1x changed "),
                 qPrintable(rig.Status()));
        QVERIFY(rig.Status().contains("Suggested trial weight: "));
        QVERIFY(!warnings->isHidden());
        QVERIFY(warnings->text().startsWith("Trial weight on plane 1 too small"));
        rig.Click("cmdTB_4");

        JobRig::WeighPlaneTwo(rig.AddWindow(), weight);
        rig.StepOn();
        rig.TakeRunAndStepOn();  // trial run 2, then the trial solution
        QCOMPARE(rig.g.SolutionValid, kTrue);
        const QString predicted = JobRig::Control<QLabel>(first, "lblPredicted")->text();
        QVERIFY2(predicted.startsWith("Predicted 1x after correction:\nCh 2:  "),
                 qPrintable(predicted));
        QVERIFY(predicted.contains("\nCh 3:  "));
        QVERIFY(warnings->text().startsWith("Trial weight on plane 1 too small"));
        rig.Click("CWButton1");
        QVERIFY(rig.RunUntil([&] { return !rig.window->Cycle().Busy(); }));
    }

    // One plane watched by two sensors: the solution offers least squares and min-max in every
    // window at once, says how sure the correction is, and judges the balance quality once the
    // trim run is written.
    void TheSolutionOffersMinMaxAndSaysHowSureAndHowGoodTheRotorIs() {
        JobRig rig;
        QVERIFY(test::EditConfigurationAndSave(rig.window.get(), [](frmConfig* dialog) {
            test::StepChannelType(dialog, 2, Qt::Key_Up, 6);  // unused -> acceleration
        }));
        rig.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));
        QCOMPARE(rig.g.Log.ResponseCount, int16_t(2));
        RotorData rotor;
        rotor.mass = 120;
        rotor.grade = 6.3;
        rotor.serviceSpeedRpm = 1800;
        rotor.planes = {{150, CorrectionWeightUnit::Gram}};
        rig.g.Rotor = rotor;
        rig.g.Setup.Analyzer.Averages = 4;  // a spread to tell how sure each reading is

        rig.StartAndTakeInitialRun();
        frmBWeights* first = rig.FirstWindow();
        frmBWeights* second = rig.AddWindow();
        JobRig::TypeInCell(first, 0, 1,
                           QString::number(SuggestedTrialWeight(BuiltInRotor(), 1), 'f', 2));
        rig.StepOn();
        rig.TakeRunAndStepOn();  // the trial run, then the trial solution
        QCOMPARE(rig.g.SolutionValid, kTrue);
        auto* leastSquares = JobRig::Control<QRadioButton>(first, "optMethod_0");
        auto* minMax = JobRig::Control<QRadioButton>(first, "optMethod_1");
        QVERIFY(leastSquares->isChecked());
        QVERIFY(minMax->isEnabled());
        auto peak = [](frmBWeights* w) {
            const QString text = JobRig::Control<QLabel>(w, "lblPeak")->text();
            const QString prefix = "Largest predicted 1x: ";
            return text.startsWith(prefix) ? text.mid(prefix.size()).toDouble() : -1.0;
        };
        const double leastSquaresPeak = peak(first);
        QVERIFY(leastSquaresPeak > 0);
        auto* confidence = JobRig::Control<QLabel>(first, "lblConfidence");
        QVERIFY(!confidence->isHidden());
        QVERIFY2(confidence->text().startsWith(QString::fromUtf8("95 % confidence: \u00B1 ")),
                 qPrintable(confidence->text()));
        auto* quality = JobRig::Control<QLabel>(first, "lblQuality");
        QCOMPARE(quality->text(), QString("Balance quality not judged: no trim run."));

        minMax->click();
        QCOMPARE(rig.window->Job().Calcs().Method, SolutionMethod::MinMax);
        QVERIFY(JobRig::Control<QRadioButton>(second, "optMethod_1")->isChecked());
        QVERIFY2(peak(first) <= leastSquaresPeak,
                 qPrintable(QString("%1 against %2").arg(peak(first)).arg(leastSquaresPeak)));
        QCOMPARE(peak(second), peak(first));

        rig.StepOn();
        rig.TakeRunAndStepOn();  // the trim run, then the trim solution
        // 9549 * 6.3 * 120 / 1800 = 4010.6 g mm, all of it on the one plane.
        // As read: the word joiners that keep "min-max" whole on a wrapped line are not seen.
        const QString judged = QString(quality->text()).remove(QChar(0x2060));
        QVERIFY2(judged.startsWith(QString::fromUtf8(
                     "Balance quality G 6.3 at 1800 RPM, rotor 120.0 kg: permissible residual "
                     "unbalance 4011\u00A0g\u00B7mm\nJudged on the min-max trim correction.\n"
                     "Plane 1 (radius 150.0 mm, 100 % share):  residual ")),
                 qPrintable(judged));
        QVERIFY(judged.endsWith("permitted: within") || judged.endsWith("permitted: OUTSIDE"));

        // The residual is the shown correction's at 150 mm, by whichever method is chosen: the
        // min-max one now, the least-squares one once that is chosen.
        auto residual = [&] {
            static const QRegularExpression number(QString::fromUtf8("residual ([0-9.]+)\u00A0g"));
            const QRegularExpressionMatch match =
                number.match(QString(quality->text()).remove(QChar(0x2060)));
            return match.hasMatch() ? match.captured(1).toDouble() : -1.0;
        };
        auto shownResidual = [&] {
            return rig.window->Job().Calcs().CorrectionWeights[0].magnitude * 150.0;
        };
        // The line shows three figures, two decimals below 10 g mm: half its last figure is
        // 0.5 % of a residual from 1 g mm up, and 0.005 g mm below.
        const auto shownTolerance = [](double gmm) { return std::max(0.005, 0.005 * gmm); };
        const double minMaxResidual = shownResidual();
        QVERIFY2(std::abs(residual() - minMaxResidual) <= shownTolerance(minMaxResidual),
                 qPrintable(QString("%1 against %2").arg(residual()).arg(minMaxResidual)));
        leastSquares->click();
        QCOMPARE(rig.window->Job().Calcs().Method, SolutionMethod::LeastSquares);
        QVERIFY2(QString(quality->text())
                     .remove(QChar(0x2060))
                     .contains("Judged on the least-squares trim correction."),
                 qPrintable(quality->text()));
        const double leastSquaresResidual = shownResidual();
        QVERIFY(std::abs(leastSquaresResidual - minMaxResidual) > 0.01 * minMaxResidual);
        QVERIFY2(
            std::abs(residual() - leastSquaresResidual) <= shownTolerance(leastSquaresResidual),
            qPrintable(QString("%1 against %2").arg(residual()).arg(leastSquaresResidual)));
        rig.Click("CWButton1");
        QVERIFY(rig.RunUntil([&] { return !rig.window->Cycle().Busy(); }));
    }

    // Control > Save Influence Coefficients... after a job, then Control > One-Shot Solution...
    // in a new job on the same rotor with its initial run alone.
    void StoredCoefficientsGiveAOneShotSolutionInTheBalanceWeightsWindow() {
        QTemporaryDir keep;
        const QString file = keep.filePath("fan7");
        {
            JobRig rig;
            rig.ConfigureTwoChannelsAndTwoPlanes();
            const QString weight = JobRig::RotorTrialWeight();
            rig.StartAndTakeInitialRun();
            JobRig::TypeInCell(rig.FirstWindow(), 0, 1, weight);
            rig.StepOn();
            rig.TakeRunAndStepOn();  // trial run 1
            JobRig::WeighPlaneTwo(rig.AddWindow(), weight);
            rig.StepOn();
            rig.TakeRunAndStepOn();  // trial run 2, then the trial solution
            QCOMPARE(rig.g.SolutionValid, kTrue);
            rig.window->coefficientsDialog = [&](bool save) { return save ? file : QString(); };
            rig.window->findChild<QAction*>("mnuControlSaveCoefficients")->trigger();
            QCOMPARE(rig.Status(), "Influence coefficients written to " + file + ".json");
            QVERIFY(rig.messages.texts.empty());
            rig.Click("CWButton1");
            QVERIFY(rig.RunUntil([&] { return !rig.window->Cycle().Busy(); }));
        }

        JobRig rig;
        rig.ConfigureTwoChannelsAndTwoPlanes();
        // Without trial runs there is nothing to save: said once, and no file is asked for.
        bool asked = false;
        rig.window->coefficientsDialog = [&](bool) {
            asked = true;
            return QString();
        };
        rig.window->findChild<QAction*>("mnuControlSaveCoefficients")->trigger();
        QVERIFY(!asked);
        QCOMPARE(rig.messages.texts.size(), std::size_t(1));
        QVERIFY(QString::fromStdString(rig.messages.texts[0])
                    .startsWith("There is no valid trial solution, so no influence coefficients "
                                "to save.\n\nUnable to Calculate a Trial Balance Solution."));
        rig.messages.texts.clear();

        rig.StartAndTakeInitialRun();  // and no trial runs
        rig.window->coefficientsDialog = [&](bool save) {
            return save ? QString() : file + ".json";
        };
        rig.window->findChild<QAction*>("mnuControlOneShot")->trigger();
        QVERIFY2(rig.messages.texts.empty(),
                 rig.messages.texts.empty() ? "" : rig.messages.texts.front().c_str());
        QCOMPARE(rig.g.SolutionValid, kTrue);
        frmBWeights* window = rig.FirstWindow();
        auto* solution = JobRig::Control<QGroupBox>(window, "Frame3");
        QVERIFY(solution->isVisible());
        QCOMPARE(solution->title(), QString("One-Shot Balance Solution"));
        QVERIFY(JobRig::Control<QLabel>(window, "lblPredicted")
                    ->text()
                    .startsWith("Predicted 1x after correction:\nCh 2:  "));
        rig.Click("CWButton1");
        QVERIFY(rig.RunUntil([&] { return !rig.window->Cycle().Busy(); }));
    }
};

}  // namespace

QTEST_MAIN(SolutionQualityWindowTest)
#include "solution_quality_window_test.moc"
