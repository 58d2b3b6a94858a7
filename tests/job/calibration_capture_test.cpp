// A channel calibrated from a recording made here: a calibrator's tone on the second input of
// an interface whose full scale is 1.228 V, read through the job's recording analyzer with
// acquisition off, sets the sensitivity and the full scale the signal was made with.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "acquisition/channel_calibration.h"
#include "acquisition/sound_test_rig.h"
#include "core/test_support.h"
#include "job/balancing_job.h"

namespace veltrim {
namespace {

class CalibrationCaptureTest : public ::testing::Test {
  protected:
    CalibrationCaptureTest() {
        // The tone on input 2 peaks at 0.4 of full scale, at 159.2 Hz; the inputs' coupling
        // (first order, 5 Hz) takes 0.05 % off it there.
        scene.shaftHz = 159.2;
        scene.responses = {{0.4, 0}};
        test::WriteRecording(folder / "calibrator.wav", scene, 4);
        job.Globals() = test::SoundProject(1);
        job.Globals().Setup.Channels.FullScaleVolts[1] = 1.228;
        job.Globals().DataFolder = folder.Path();
    }
    // The channel's RMS volts over blocks 3 to 5, once the resampler has settled.
    double MeasuredRms(CalibrationCapture& capture) {
        double sum = 0;
        for (int i = 0; i < 100000 && capture.Blocks() < 5; ++i) {
            simulationClock.Advance(0.01);
            if (capture.Step() && capture.Blocks() >= 3) {
                const double rms = ToneRmsVolts(capture.Channel(2), capture.SampleRate(), 159.2);
                sum += rms * rms;
            }
        }
        EXPECT_EQ(capture.Blocks(), 5);
        return std::sqrt(sum / 3);
    }

    test::ScratchFolder folder;
    test::RecordingMessages messages;
    test::FixedClock clock;
    PosixFileSystem fs;
    JobView view;
    VirtualClock simulationClock;
    BalancingJob job{fs, messages, clock, view, AnalyzerSetup{}, simulationClock};
    test::SoundScene scene;
};

TEST_F(CalibrationCaptureTest, ACalibratorOnTheInputSetsTheSensitivityAndTheFullScale) {
    ASSERT_TRUE(job.ChangeAnalyzer({AnalyzerKind::Recording, {folder / "calibrator.wav"}}));
    std::unique_ptr<CalibrationCapture> capture = job.CaptureForCalibration();
    ASSERT_TRUE(capture);
    const double gain = std::abs(scene.Coupling(159.2));
    const double volts = 0.4 * gain / std::numbers::sqrt2 * 1.228;  // 0.3472 V RMS
    const double measured = MeasuredRms(*capture);
    EXPECT_NEAR(measured / volts, 1, 0.001);
    EXPECT_NEAR(capture->FullScale(2), 1.228, 1e-12);

    // Taken as 1 g RMS, the accelerometer gives 347.3 mV/g (0.4 / sqrt 2 x 1.228 V) from its
    // 1000 mV/g, the coupling's 0.05 % put back; without it, 0.05 % less.
    CalibratedChannel channel{measured, 1.228, 1.228, 1000, true, gain};
    CalibrationResult sensitivity =
        Calibrate(CalibrationTarget::Sensitivity, {159.2, 1.0}, channel);
    ASSERT_TRUE(sensitivity.ok) << sensitivity.message;
    EXPECT_EQ(sensitivity.before, 1000);
    const double before = 0.4 / std::numbers::sqrt2 * 1.228;
    EXPECT_NEAR(sensitivity.after / (1000 * before), 1, 0.001);
    channel.couplingGain = 1;
    EXPECT_NEAR(
        Calibrate(CalibrationTarget::Sensitivity, {159.2, 1.0}, channel).after / (1000 * volts), 1,
        0.001);

    // Taken as a sine of known volts (the 0.3473 V it is before the coupling), with the channel
    // at 1 V full scale in the working copy: the full scale comes back to the interface's 1.228 V.
    channel.couplingGain = gain;
    channel.fullScale = 1.0;
    CalibrationResult fullScale = Calibrate(CalibrationTarget::FullScale, {159.2, before}, channel);
    ASSERT_TRUE(fullScale.ok) << fullScale.message;
    EXPECT_EQ(fullScale.before, 1.0);
    EXPECT_NEAR(fullScale.after, 1.228, 0.001);

    // The runs and the cycle were not touched; once the capture is gone acquisition may start.
    EXPECT_FALSE(job.Cycle().Busy());
    EXPECT_EQ(job.Globals().Log.Runs[0].Amp1x[1], 0);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(CalibrationCaptureTest, AMissingRecordingIsSaidAndNoCaptureWhileAcquiring) {
    ASSERT_TRUE(job.ChangeAnalyzer({AnalyzerKind::Recording, {folder / "gone.wav"}}));
    std::unique_ptr<CalibrationCapture> capture = job.CaptureForCalibration();
    ASSERT_TRUE(capture);
    try {
        capture->Step();
        ADD_FAILURE() << "a missing recording was opened";
    } catch (const DriverFault& fault) {
        EXPECT_EQ(std::string(fault.what()),
                  "The recording \"" + folder / "gone.wav" + "\" does not exist.");
    }
    capture.reset();

    job.Globals().Acq.AcqOn = true;
    EXPECT_FALSE(job.CaptureForCalibration());
    job.Globals().Acq.AcqOn = false;
}

}  // namespace
}  // namespace veltrim
