// The acquire command on the sound analyzer (through ALSA's file plugin, no hardware) and the
// recording analyzer: speed and 1x against generated signals, a whole single-plane job from
// recordings, and every way a source can fail, each leaving the project as it was.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <complex>
#include <nlohmann/json.hpp>
#include <numbers>

#include "acquisition/narrow_pulses.h"
#include "acquisition/sound_test_rig.h"
#include "cli/cli_call.h"
#include "core/project_files.h"

namespace veltrim::cli {
namespace {

using json = nlohmann::ordered_json;
using test::Call;
using test::Outcome;

// Two accelerometers: 1x of 0.4 and 0.25 of full scale, lagging 30 and 250 degrees.
test::SoundScene Scene(double rate) {
    test::SoundScene scene;
    scene.rate = rate;
    scene.responses = {{0.4, 30}, {0.25, 250}};
    return scene;
}

double AngleError(double a, double b) { return std::abs(std::remainder(a - b, 360.0)); }

// The readings of an acquire or process answer against the scene: speed within 0.5 %, each 1x
// within 0.5 % and 0.5 degrees.
void ExpectScene(const Outcome& outcome, const test::SoundScene& scene, const std::string& what) {
    ASSERT_EQ(outcome.status, 0) << what << ": " << outcome.err;
    const json j = json::parse(outcome.out);
    EXPECT_NEAR(j["speed"].get<double>(), scene.shaftHz * 60, scene.shaftHz * 60 * 0.005) << what;
    ASSERT_EQ(j["channels"].size(), 1 + scene.responses.size()) << what;
    for (std::size_t r = 0; r < scene.responses.size(); ++r) {
        const json& channel = j["channels"][r + 1];
        // Accelerometers read RMS: 1 V full scale, 1 g per volt.
        const double amplitude = scene.ExpectedPeak(r) / std::sqrt(2.0);
        EXPECT_NEAR(channel["amp1x"].get<double>(), amplitude, amplitude * 0.005)
            << what << ", channel " << r + 2;
        EXPECT_LT(AngleError(channel["phase1x"].get<double>(), scene.responses[r].lagDegrees), 0.5)
            << what << ", channel " << r + 2 << ": " << channel["phase1x"];
    }
}

Outcome Acquire(const std::string& job, const std::string& analyzer, std::optional<int> slot = {},
                bool write = false) {
    AcquireRequest request;
    request.project = job;
    request.analyzer = analyzer;
    request.slot = slot;
    request.write = write;
    request.json = true;
    return Call([&](Commands& c) { return c.Acquire(request); });
}

TEST(AcquireCommand, ARecordingAt96kHzReadsTheGeneratedSpeedAnd1x) {
    test::ScratchFolder folder;
    GlobalValues g = test::SoundProject(2);
    test::SaveProject(g, folder / "job");
    const test::SoundScene scene = Scene(96000);
    test::WriteRecording(folder / "session.wav", scene, 2.5);
    ExpectScene(Acquire(folder / "job", "recording:" + folder / "session.wav"), scene,
                "recording at 96 kHz");

    // process takes the recording as well, every whole block of it.
    test::WriteRecording(folder / "session.flac", scene, 2.5, SoundContainer::Flac);
    ExpectScene(Call([&](Commands& c) {
                    return c.Process(folder / "job", folder / "session.flac", {}, false, true);
                }),
                scene, "process of a FLAC recording");
}

// A 1.2 ms tach pulse at 1480 RPM and an analysis frequency of 100 Hz (256 samples a second, a
// sample every 10 % of a turn): acquire, through the acquisition cycle, and process both read the
// generated speed and 1x, the pulse's edges being found in the recording's own samples.
TEST(AcquireCommand, ANarrowTachPulseReadsItsSpeedAtALowAnalysisFrequency) {
    test::ScratchFolder folder;
    GlobalValues g = test::SoundProject(1, 2);
    g.Setup.Channels.FullScaleVolts[0] = 10.0;
    g.Setup.Channels.TriggerVolts[0] = 2.5;
    g.Setup.Analyzer.AnalysisFrequency = 100;
    g.Setup.Analyzer.BlockSize = 512;
    g.RecomputeDerived();
    test::SaveProject(g, folder / "job");
    const test::NarrowPulses pulses;
    pulses.Write(folder / "pulses.wav", 4.5);
    const Outcome acquired = Acquire(folder / "job", "recording:" + folder / "pulses.wav");
    const Outcome processed = Call([&](Commands& c) {
        return c.Process(folder / "job", folder / "pulses.wav", {}, false, true);
    });
    for (const Outcome* outcome : {&acquired, &processed}) {
        ASSERT_EQ(outcome->status, 0) << outcome->err;
        const json j = json::parse(outcome->out);
        EXPECT_NEAR(j["speed"].get<double>(), 1480, 1480 * 5e-4);
        const json& channel = j["channels"][1];
        const double amplitude = pulses.amplitude / std::sqrt(2.0);  // RMS, 1 g per volt
        EXPECT_NEAR(channel["amp1x"].get<double>(), amplitude, amplitude * 5e-3);
        EXPECT_LT(AngleError(channel["phase1x"].get<double>(), pulses.lagDegrees), 0.1)
            << channel["phase1x"];
    }
}

// Inputs coupled at 6 Hz with the shaft at 30 Hz: five times the corner, where the 1x reads
// 1.94 % low (5 / sqrt 26). Given the coupling, each 1x reads the signal before it, and the phase
// to the tach (led as much) stays the lag. A coupling that is none is refused by name.
TEST(AcquireCommand, TheInputsCouplingGivenIsCorrected) {
    test::ScratchFolder folder;
    GlobalValues g = test::SoundProject(2);
    test::SaveProject(g, folder / "job");
    test::SoundScene scene = Scene(48000);
    scene.couplingHz = 6;
    test::WriteRecording(folder / "coupled.wav", scene, 2.5);
    for (const char* coupling : {"", "6", "6,1"}) {
        AcquireRequest request;
        request.project = folder / "job";
        request.analyzer = "recording:" + folder / "coupled.wav";
        request.coupling = coupling;
        request.json = true;
        const Outcome outcome = Call([&](Commands& c) { return c.Acquire(request); });
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        const json j = json::parse(outcome.out);
        const bool corrected = *coupling != 0;
        for (std::size_t r = 0; r < scene.responses.size(); ++r) {
            const double before = scene.responses[r].amplitude / std::sqrt(2.0);
            const double expected = corrected ? before : before * 5 / std::sqrt(26.0);
            const json& channel = j["channels"][r + 1];
            EXPECT_NEAR(channel["amp1x"].get<double>() / expected, 1, 0.003)
                << "coupling \"" << coupling << "\", channel " << r + 2;
            EXPECT_LT(AngleError(channel["phase1x"].get<double>(), scene.responses[r].lagDegrees),
                      0.5)
                << "coupling \"" << coupling << "\", channel " << r + 2;
        }
    }
    for (const char* coupling : {"six", "6,5", "6,1.5", "-1"}) {
        AcquireRequest request;
        request.project = folder / "job";
        request.analyzer = "recording:" + folder / "coupled.wav";
        request.coupling = coupling;
        const Outcome refused = Call([&](Commands& c) { return c.Acquire(request); });
        EXPECT_EQ(refused.status, 2) << coupling;
        EXPECT_NE(refused.err.find("coupling"), std::string::npos) << refused.err;
    }
}

TEST(AcquireCommand, ARecordingOfASpeedRampReadsThe1xAgainstTheShaft) {
    // 2.6 RPM a second from 1480 RPM, blocks of 3.2 s (8192 samples at 1000 Hz), one a run: read
    // at each block's mean speed rather than against the shaft's angle, each 1x turned 4.0°
    // from the tach's (pi a T^2 / (2 pi^2), a = 2.6 / 60 Hz/s), on both sensors alike.
    test::ScratchFolder folder;
    GlobalValues g = test::SoundProject(2, 1);
    g.Setup.Analyzer.AnalysisFrequency = 1000;
    g.Setup.Analyzer.BlockSize = 8192;
    g.RecomputeDerived();
    test::SaveProject(g, folder / "job");
    test::SoundScene scene = Scene(48000);
    scene.shaftHz = 1480.0 / 60;
    scene.rampHzPerSecond = 2.6 / 60;
    test::WriteRecording(folder / "ramp.wav", scene, 4.5);
    const Outcome outcome = Acquire(folder / "job", "recording:" + folder / "ramp.wav");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const json j = json::parse(outcome.out);
    // The block's speed lies between the start's and that 3.2 s (and the resampler's delay)
    // later.
    EXPECT_GT(j["speed"].get<double>(), 1480);
    EXPECT_LT(j["speed"].get<double>(), 1480 + 2.6 * 4.5);
    for (std::size_t r = 0; r < scene.responses.size(); ++r) {
        const json& channel = j["channels"][r + 1];
        EXPECT_LT(AngleError(channel["phase1x"].get<double>(), scene.responses[r].lagDegrees), 0.3)
            << "channel " << r + 2 << ": " << channel["phase1x"];
        const double amplitude = scene.ExpectedPeak(r) / std::sqrt(2.0);
        EXPECT_NEAR(channel["amp1x"].get<double>(), amplitude, amplitude * 0.005)
            << "channel " << r + 2;
    }
}

// ALSA's file plugin hands the analyzer the raw file's samples as a device would; the 16-bit,
// 24-bit and float samples other devices give are turned to full scale by DecodeSamples, tested
// on its own.
TEST(AcquireCommand, ASoundDeviceReadsTheGeneratedSpeedAnd1x) {
    struct Case {
        double rate;
        const char* analyzer;
    };
    const std::vector<Case> cases = {
        {48000, "sound:veltrimtest"},  // 48 kHz unless told otherwise
        {44100, "sound:veltrimtest@44100"},
    };
    for (const Case& c : cases) {
        test::ScratchFolder folder;
        GlobalValues g = test::SoundProject(2);
        test::SaveProject(g, folder / "job");
        const test::SoundScene scene = Scene(c.rate);
        test::FilePluginDevice device(folder, scene, 2.5);
        ExpectScene(Acquire(folder / "job", c.analyzer), scene, c.analyzer);
    }
}

// The rotor of the job: a sensor that answers a unit weight with 0.1 of full scale lagging 40
// degrees, and an initial unbalance of 2 at 60 degrees. A run's 1x is the response times the
// unbalance and the weights mounted (complex, angles counter-clockwise, phase as lag).
test::SoundScene JobRun(std::complex<double> mounted) {
    const std::complex<double> response = std::polar(0.1, 40 * std::numbers::pi / 180);
    const std::complex<double> unbalance = std::polar(2.0, 60 * std::numbers::pi / 180);
    const std::complex<double> v = response * (unbalance + mounted);
    test::SoundScene scene;
    scene.rate = 48000;
    scene.noise = 0.0005;
    scene.responses = {{std::abs(v), std::arg(v) * 180 / std::numbers::pi}};
    return scene;
}

std::complex<double> Weight(double magnitude, double degrees) {
    return std::polar(magnitude, degrees * std::numbers::pi / 180);
}

TEST(AcquireCommand, ASinglePlaneJobRunsFromRecordings) {
    test::ScratchFolder folder;
    GlobalValues g = test::SoundProject(1);
    g.Log.Planes[0].WeightMag[0] = 1.5;  // the trial weight at 0 degrees, taken off again
    g.Log.Planes[0].KeepTrialWeights = kFalse;
    test::SaveProject(g, folder / "job");
    // The correction of the trial solution mounted a little off: 1.9 at 235 degrees.
    const std::complex<double> mountedCorrection = Weight(1.9, 235);
    test::WriteRecording(folder / "initial.wav", JobRun(0.0), 2.5);
    test::WriteRecording(folder / "trial.wav", JobRun(Weight(1.5, 0)), 2.5);
    test::WriteRecording(folder / "trim.wav", JobRun(mountedCorrection), 2.5);
    int slot = 0;
    for (const char* run : {"initial.wav", "trial.wav", "trim.wav"}) {
        const Outcome written = Acquire(folder / "job", "recording:" + folder / run, slot++, true);
        ASSERT_EQ(written.status, 0) << run << ": " << written.err;
    }

    const auto solve = [&](bool trim) {
        const Outcome solved =
            Call([&](Commands& c) { return c.Solve(folder / "job", trim, true); });
        EXPECT_EQ(solved.status, 0) << solved.err;
        return json::parse(solved.out)["planes"][0]["correction"];
    };
    // The trial solution takes the unbalance off: 2 at 240 degrees.
    const json trial = solve(false);
    EXPECT_NEAR(trial["magnitude"].get<double>(), 2.0, 0.02);
    EXPECT_LT(AngleError(trial["angle"].get<double>(), 240), 1.0) << trial;
    // The trim solution takes off what the mounted correction left.
    const std::complex<double> left = Weight(2.0, 60) + mountedCorrection;
    const json trim = solve(true);
    EXPECT_NEAR(trim["magnitude"].get<double>(), std::abs(left), std::abs(left) * 0.03);
    EXPECT_LT(AngleError(trim["angle"].get<double>(), std::arg(-left) * 180 / std::numbers::pi),
              2.0)
        << trim;
}

// The analyzer each run was written from, as the project read afresh has it: the simulated
// rotor, a recording by its file, a sound device by its name and the rate it captured at (48 kHz
// when none was asked).
TEST(AcquireCommand, EachWrittenRunRecordsTheAnalyzerThatTookIt) {
    test::ScratchFolder folder;
    GlobalValues g = test::SoundProject(2, 1);
    test::SaveProject(g, folder / "job");
    test::WriteRecording(folder / "site 7.wav", Scene(96000), 1.5);
    const struct {
        std::string analyzer;
        const char* recorded;
    } cases[] = {
        {"simulated", "Simulated rotor"},
        {"recording:" + folder / "site 7.wav", "Recording site 7.wav"},
        {"sound:veltrimtest", "Sound device veltrimtest at 48000 Hz"},
        {"sound:veltrimtest@44100", "Sound device veltrimtest at 44100 Hz"},
    };
    for (int slot = 0; slot < int(std::size(cases)); ++slot) {
        const double rate = slot == 3 ? 44100 : 48000;
        test::FilePluginDevice device(folder, Scene(rate), 1.5);
        const Outcome written = Acquire(folder / "job", cases[slot].analyzer, slot, true);
        ASSERT_EQ(written.status, 0) << cases[slot].analyzer << ": " << written.err;
    }
    GlobalValues opened;
    opened.ProjectPath = folder / "job";
    test::RecordingMessages messages;
    test::FixedClock clock;
    PosixFileSystem fs;
    ProjectFiles files(opened, fs, messages, clock);
    ASSERT_EQ(files.ReadProject(kAllParts), ReadResult::Read);
    ASSERT_EQ(files.ReadRotorData(), ReadResult::Read);
    for (int slot = 0; slot < int(std::size(cases)); ++slot) {
        EXPECT_EQ(RunAnalyzerText(AnalyzerOfRun(opened, slot)), cases[slot].recorded) << slot;
        EXPECT_TRUE(SpreadOfReading(opened, slot, 2)) << slot;
    }
    EXPECT_EQ(RunAnalyzerText(AnalyzerOfRun(opened, 4)), "not recorded");  // never written
}

TEST(AcquireCommand, ASourceThatFailsIsNamedAndTheProjectStaysAsItWas) {
    test::ScratchFolder folder;
    GlobalValues g = test::SoundProject(2);
    test::SaveProject(g, folder / "job");
    test::WriteBytes(folder / "broken.wav", {'R', 'I', 'F', 'F', 1, 2, 3, 4, 'W', 'A', 'V', 'E'});
    test::SoundScene mono = Scene(48000);
    mono.responses.clear();
    test::WriteRecording(folder / "mono.wav", mono, 0.5);
    test::WriteRecording(folder / "slow.wav", Scene(4000), 0.5);
    const std::vector<uint8_t> before = test::ReadBytes(folder / "job.vtm");
    struct Case {
        std::string analyzer, says;
    };
    const std::vector<Case> cases = {
        {"recording:" + folder / "missing.wav",
         "The recording \"" + folder / "missing.wav" + "\" does not exist."},
        {"recording:" + folder / "broken.wav",
         "The recording \"" + folder / "broken.wav" + "\" is damaged: its header cannot be read ("},
        {"recording:" + folder / "mono.wav",
         "The recording \"" + folder / "mono.wav" +
             "\" has 1 channel, fewer than the configuration uses (3)."},
        {"recording:" + folder / "slow.wav",
         "The analysis frequency of 2000 Hz is too high for the recording \"" +
             folder / "slow.wav" + "\" at 4000 Hz: the highest it allows is 1562.5 Hz."},
        {"sound:veltrim_no_such_device",
         "The sound device \"veltrim_no_such_device\" does not exist"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Acquire(folder / "job", c.analyzer, 1, true);
        EXPECT_EQ(outcome.status, 1) << c.analyzer;
        EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
        EXPECT_NE(outcome.err.find("Acquisition stopped after 0 of 4 blocks."), std::string::npos)
            << outcome.err;
        EXPECT_EQ(test::ReadBytes(folder / "job.vtm"), before) << c.analyzer;
    }
}

// A sample no analyzer measures stops acquire as it stops process, with the same words: a NaN tach
// is never a run of 0 RPM, and an infinite sensor sample never an overflow; nothing is written.
TEST(AcquireCommand, ASampleThatIsNotAFiniteNumberIsRefusedAsProcessRefusesIt) {
    test::ScratchFolder folder;
    GlobalValues g = test::SoundProject(2);
    test::SaveProject(g, folder / "job");
    const std::vector<uint8_t> before = test::ReadBytes(folder / "job.vtm");
    const test::SoundScene scene = Scene(48000);
    // Blocks are 2048 samples at 5120 Hz, 0.4 s each: 0.6 s is the middle of block 2.
    for (const auto& [input, value] : {std::pair{0, NAN}, std::pair{2, INFINITY}}) {
        const std::string take = folder / "take.w64";
        std::vector<float> frames = scene.Frames(std::size_t(3 * scene.rate));
        frames[std::size_t(0.6 * scene.rate) * std::size_t(scene.Channels()) + std::size_t(input)] =
            value;
        SoundFileWriter writer(take, SoundContainer::W64, SoundSamples::Float, scene.Channels(),
                               int(scene.rate));
        writer.Write(frames);
        writer.Close();
        const std::string refusal = "Block 2 of the recording \"" + take +
                                    "\" is refused: channel " + std::to_string(input + 1) +
                                    " holds a sample that is not a finite number.\n";

        const Outcome acquired = Acquire(folder / "job", "recording:" + take, 1, true);
        EXPECT_EQ(acquired.status, 1);
        EXPECT_EQ(acquired.err, refusal + "Acquisition stopped after 1 of 4 blocks.\n");
        EXPECT_TRUE(acquired.out.empty());
        const Outcome processed =
            Call([&](Commands& c) { return c.Process(folder / "job", take, 1, true, true); });
        EXPECT_EQ(processed.status, 1);
        EXPECT_EQ(processed.err, refusal);
        EXPECT_EQ(test::ReadBytes(folder / "job.vtm"), before);
    }
}

// Only a regular file is a recording: a named pipe in its place is refused at once, never waited
// on, by acquire and by process alike; a damaged sound file is said to be one, not read as blocks.
TEST(AcquireCommand, ANamedPipeOrADamagedSoundFileIsRefusedByName) {
    test::ScratchFolder folder;
    GlobalValues g = test::SoundProject(2);
    test::SaveProject(g, folder / "job");
    const std::vector<uint8_t> before = test::ReadBytes(folder / "job.vtm");
    const std::string pipe = folder / "take.wav";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const Outcome acquired = Acquire(folder / "job", "recording:" + pipe, 1, true);
    EXPECT_EQ(acquired.status, 1);
    EXPECT_EQ(acquired.err, "The recording \"" + pipe +
                                "\" is a named pipe (FIFO), not a regular file.\n"
                                "Acquisition stopped after 0 of 4 blocks.\n");
    for (const std::string& file : {pipe, folder / "blocks.raw"}) {
        if (file != pipe) {
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        }
        const Outcome processed =
            Call([&](Commands& c) { return c.Process(folder / "job", file, 1, true, false); });
        EXPECT_EQ(processed.status, 1);
        EXPECT_EQ(processed.err,
                  "The file " + file + " is a named pipe (FIFO), not a regular file.\n");
    }

    // A WAV of 576044 bytes whose first bytes are damaged: a recording by its name, not blocks.
    const std::string damaged = folder / "damaged.wav";
    test::WriteRecording(damaged, Scene(48000), 1.0);
    std::vector<uint8_t> bytes = test::ReadBytes(damaged);
    std::fill_n(bytes.begin(), 4, uint8_t(0));
    test::WriteBytes(damaged, bytes);
    const Outcome processed =
        Call([&](Commands& c) { return c.Process(folder / "job", damaged, 1, true, false); });
    EXPECT_EQ(processed.status, 1);
    EXPECT_EQ(processed.err.rfind("The recording \"" + damaged +
                                      "\" is not a sound file that can be read: it does not begin "
                                      "as a WAV, W64, RF64, FLAC or AIFF file does (",
                                  0),
              0u)
        << processed.err;
    EXPECT_EQ(test::ReadBytes(folder / "job.vtm"), before);
}

TEST(AcquireCommand, ARecordingThatEndsFirstStopsWithAMessage) {
    test::ScratchFolder folder;
    GlobalValues g = test::SoundProject(2, 10);
    test::SaveProject(g, folder / "job");
    test::WriteRecording(folder / "short.wav", Scene(48000), 1.0);  // two whole blocks
    const std::vector<uint8_t> before = test::ReadBytes(folder / "job.vtm");
    const Outcome outcome = Acquire(folder / "job", "recording:" + folder / "short.wav", 1, true);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("The recording \"" + folder / "short.wav" + "\" has ended."),
              std::string::npos)
        << outcome.err;
    EXPECT_NE(outcome.err.find("Acquisition stopped after 2 of 10 blocks."), std::string::npos)
        << outcome.err;
    EXPECT_EQ(test::ReadBytes(folder / "job.vtm"), before);
}

}  // namespace
}  // namespace veltrim::cli
