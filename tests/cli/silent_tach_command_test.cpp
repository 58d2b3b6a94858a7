// process and acquire with a tach that crosses no level: the command says so in the program's
// words (the level, the channel and the signal's span), ends with 1 and writes no run; a tach
// whose turns jump is marked on the error stream and in the JSON answer, and the run is kept.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "acquisition/sound_test_rig.h"
#include "cli/cli_call.h"
#include "core/test_support.h"

namespace veltrim::cli {
namespace {

using json = nlohmann::ordered_json;
using test::Call;
using test::Outcome;

constexpr int kN = 2048;

// A project of a tach (10 V full scale, 1 V per EU) and one accelerometer at 1000 Hz, 2048
// samples, averaging two blocks, with the tach's trigger as given.
std::string Project(const test::ScratchFolder& folder, double level, int16_t slope) {
    GlobalValues g = test::SoundProject(1, 2);
    g.Setup.Channels.FullScaleVolts[0] = 10;
    g.Setup.Channels.TriggerVolts[0] = level;
    g.Setup.Channels.TriggerSlope[0] = slope;
    g.Setup.Analyzer.AnalysisFrequency = 1000;
    test::SaveProject(g, folder / "job");
    return folder / "job";
}

// Two raw blocks whose tach has 8 samples of 5.00 V every 256 samples (from `first`, with the
// turn after `longTurn` 51 samples longer when it is set) on a -0.10 V baseline: about its mean,
// -0.1 + 8 x 8 x 5.1 / 2048 = 0.059375 V, it spans -0.159375 to 4.940625 V.
std::string Blocks(const test::ScratchFolder& folder, int longTurn = -1) {
    std::vector<float> blocks(2 * std::size_t(kN) * kChannels, 0.0f);
    for (int b = 0; b < 2; ++b) {
        float* tach = blocks.data() + std::size_t(b) * kN * kChannels;
        std::fill(tach, tach + kN, -0.1f);
        for (int turn = 0, s = 100; turn < 8; ++turn, s += 256 + (turn == longTurn ? 51 : 0)) {
            for (int k = s; k < s + 8 && k < kN; ++k) tach[k] = 5.0f;
        }
    }
    std::vector<uint8_t> bytes(blocks.size() * sizeof(float));
    std::memcpy(bytes.data(), blocks.data(), bytes.size());
    test::WriteBytes(folder / "blocks.raw", bytes);
    return folder / "blocks.raw";
}

TEST(SilentTachCommands, ProcessSaysNoPulseCrossedAndWritesNoRun) {
    struct Case {
        const char* what;
        double level;
        int16_t slope;
        const char* error;
    };
    const Case cases[] = {
        {"the default negative level on rising pulses", -1.0, 0,
         "No tach pulse crossed -1.000 V on channel 1 (the signal spans -0.16 to 4.94 V)\n"},
        {"a level above the pulses", 6.0, 1,
         "No tach pulse crossed 6.000 V on channel 1 (the signal spans -0.16 to 4.94 V)\n"},
    };
    for (const Case& c : cases) {
        test::ScratchFolder folder;
        const std::string job = Project(folder, c.level, c.slope);
        const std::string blocks = Blocks(folder);
        const std::vector<uint8_t> before = test::ReadBytes(job + ".vtm");
        for (bool json : {false, true}) {
            const Outcome o =
                Call([&](Commands& cmd) { return cmd.Process(job, blocks, 1, true, json); });
            EXPECT_EQ(o.status, 1) << c.what;
            EXPECT_EQ(o.err, c.error) << c.what;
            EXPECT_EQ(o.out, "") << c.what;
        }
        EXPECT_EQ(test::ReadBytes(job + ".vtm"), before) << c.what << ": no run is written";
    }
}

TEST(SilentTachCommands, ALevelThePulsesCrossGivesTheRunAndAJumpingTurnIsMarked) {
    test::ScratchFolder folder;
    const std::string job = Project(folder, 2.5, 1);
    // 2560 samples a second over 256 a turn: 600 rpm.
    Outcome o = Call([&](Commands& c) { return c.Process(job, Blocks(folder), 1, false, true); });
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
    json j = json::parse(o.out);
    EXPECT_NEAR(j["speed"].get<double>(), 600, 0.01);
    EXPECT_EQ(j["unsteady_tach"], false);

    // The fourth turn 51 samples long: 307 after 256 is 19.9 % longer.
    o = Call([&](Commands& c) { return c.Process(job, Blocks(folder, 3), 1, true, true); });
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err,
              "Unsteady tach on channel 1: a turn 19.9 % longer or shorter than the one before\n");
    j = json::parse(o.out);
    EXPECT_EQ(j["unsteady_tach"], true);
}

TEST(SilentTachCommands, AcquireFromARecordingOfRisingPulsesAtTheDefaultLevelWritesNoRun) {
    test::ScratchFolder folder;
    const std::string job = Project(folder, -1.0, 0);
    // Rising pulses of 3 V (0.3 of the tach's 10 V full scale), AC coupled: about its mean the
    // baseline lies near -0.3 V, and its ringing stays well above -1 V.
    test::SoundScene scene;
    scene.pulseHeight = 0.3;
    scene.responses = {{0.04, 30}};
    test::WriteRecording(folder / "take.wav", scene, 2.5);
    const std::vector<uint8_t> before = test::ReadBytes(job + ".vtm");
    AcquireRequest request;
    request.project = job;
    request.analyzer = "recording:" + folder / "take.wav";
    request.write = true;
    const Outcome o = Call([&](Commands& c) { return c.Acquire(request); });
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err.rfind("No tach pulse crossed -1.000 V on channel 1 (the signal spans ", 0), 0u)
        << o.err;
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(test::ReadBytes(job + ".vtm"), before);
}

}  // namespace
}  // namespace veltrim::cli
