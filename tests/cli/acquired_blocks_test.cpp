// The blocks a run is made of: acquire averages every block it is asked for, and process
// refuses to write a run from a recording that holds fewer frames than its header promises.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "acquisition/sound_test_rig.h"
#include "cli/cli_call.h"

namespace veltrim::cli {
namespace {

using json = nlohmann::ordered_json;
using test::Call;
using test::Outcome;

test::SoundScene OneSensor(double amplitude) {
    test::SoundScene scene;
    scene.rate = 48000;
    scene.noise = 0;
    scene.responses = {{amplitude, 30}};
    return scene;
}

// 1.7 s at 48 kHz whose sensor carries a 1x of 0.4 of full scale for the first second and 0.2
// after it. Blocks are 0.4 s (2048 samples at 2000 Hz), so of the first four blocks two read
// 0.4, the third is centred on the step and reads 0.3 through its symmetric window, and the
// fourth reads 0.2.
void WriteSteppedRecording(const std::string& path) {
    const test::SoundScene before = OneSensor(0.4), after = OneSensor(0.2);
    const std::size_t frames = std::size_t(1.7 * 48000), step = 48000;
    std::vector<float> samples = before.Frames(frames);
    const std::vector<float> later = after.Frames(frames);
    std::copy(later.begin() + std::ptrdiff_t(step * 2), later.end(),
              samples.begin() + std::ptrdiff_t(step * 2));
    SoundFileWriter writer(path, SoundContainer::Wav, SoundSamples::Float, 2, 48000);
    writer.Write(samples);
    writer.Close();
}

Outcome Acquire(const std::string& job, const std::string& analyzer, std::optional<int> blocks) {
    AcquireRequest request;
    request.project = job;
    request.analyzer = analyzer;
    request.blocks = blocks;
    request.json = true;
    return Call([&](Commands& c) { return c.Acquire(request); });
}

TEST(AcquiredBlocks, AcquireAveragesEveryBlockAskedFor) {
    test::ScratchFolder folder;
    GlobalValues g = test::SoundProject(1, 1);  // the project averages one block
    test::SaveProject(g, folder / "job");
    WriteSteppedRecording(folder / "stepped.wav");
    const double coupling = std::abs(OneSensor(1).Coupling(30));
    struct Case {
        std::optional<int> blocks;
        double peak;  // of full scale, before the coupling
    };
    // One block: the first alone. Four: (0.4 + 0.4 + 0.3 + 0.2) / 4, all at the same phase.
    for (const Case& c : {Case{{}, 0.4}, Case{4, 0.325}}) {
        const Outcome outcome =
            Acquire(folder / "job", "recording:" + folder / "stepped.wav", c.blocks);
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        const json j = json::parse(outcome.out);
        EXPECT_EQ(j["blocks"], c.blocks.value_or(1));
        const double expected = c.peak * coupling / std::sqrt(2.0);  // RMS
        EXPECT_NEAR(j["channels"][1]["amp1x"].get<double>(), expected, expected * 0.01)
            << c.blocks.value_or(1) << " blocks";
        EXPECT_NEAR(j["speed_min"].get<double>(), 1800, 2);
        EXPECT_NEAR(j["speed_max"].get<double>(), 1800, 2);
    }
    // The averaging holds 50 blocks; more cannot all be averaged.
    for (int blocks : {0, 51}) {
        const Outcome refused =
            Acquire(folder / "job", "recording:" + folder / "stepped.wav", blocks);
        EXPECT_EQ(refused.status, 2) << blocks;
        EXPECT_EQ(refused.err, "The number of blocks must be 1 to 50.\n") << blocks;
    }
}

// 2.5 s at 48 kHz of two channels, its last 1000 frames cut off the file: the header still
// promises 120000 frames, the file holds 119000.
TEST(AcquiredBlocks, ProcessOfARecordingCutShortWritesNothing) {
    struct Case {
        SoundContainer container;
        SoundSamples samples;
        int bytesPerSample;
        const char* name;
    };
    const std::vector<Case> cases = {
        {SoundContainer::Wav, SoundSamples::Pcm24, 3, "cut.wav"},
        {SoundContainer::W64, SoundSamples::Float, 4, "cut.w64"},
        {SoundContainer::Rf64, SoundSamples::Pcm16, 2, "cut.rf64"},
        {SoundContainer::Aiff, SoundSamples::Pcm24, 3, "cut.aiff"},
    };
    for (const Case& c : cases) {
        test::ScratchFolder folder;
        GlobalValues g = test::SoundProject(1);
        test::SaveProject(g, folder / "job");
        const std::string path = folder / c.name;
        test::WriteRecording(path, OneSensor(0.4), 2.5, c.container, c.samples);
        const std::vector<uint8_t> whole = test::ReadBytes(path);
        std::filesystem::resize_file(path, whole.size() - std::size_t(1000 * 2 * c.bytesPerSample));
        const std::vector<uint8_t> before = test::ReadBytes(folder / "job.vtm");
        const std::string said = "The recording \"" + path +
                                 "\" ends after 119000 of the 120000 frames its header promises.\n";

        const Outcome written =
            Call([&](Commands& cmd) { return cmd.Process(folder / "job", path, 1, true, true); });
        EXPECT_EQ(written.status, 1) << c.name;
        EXPECT_EQ(written.err, said + "The run is not written.\n") << c.name;
        EXPECT_EQ(written.out, "") << c.name;
        EXPECT_EQ(test::ReadBytes(folder / "job.vtm"), before) << c.name;

        // Without --write the blocks read are shown, and the shortfall still fails the command.
        const Outcome shown =
            Call([&](Commands& cmd) { return cmd.Process(folder / "job", path, 1, false, true); });
        EXPECT_EQ(shown.status, 1) << c.name;
        EXPECT_EQ(shown.err, said) << c.name;
        ASSERT_FALSE(shown.out.empty()) << c.name;
        EXPECT_NEAR(json::parse(shown.out)["speed"].get<double>(), 1800, 2) << c.name;

        // Acquisition that plays it to its end says the same.
        AcquireRequest request;
        request.project = folder / "job";
        request.analyzer = "recording:" + path;
        request.blocks = 10;
        request.slot = 1;
        request.write = true;
        const Outcome acquired = Call([&](Commands& cmd) { return cmd.Acquire(request); });
        EXPECT_EQ(acquired.status, 1) << c.name;
        EXPECT_EQ(acquired.err.rfind(said, 0), 0u) << c.name << ": " << acquired.err;
        EXPECT_EQ(test::ReadBytes(folder / "job.vtm"), before) << c.name;

        // The same file whole is processed and written as before.
        test::WriteBytes(path, whole);
        const Outcome intact =
            Call([&](Commands& cmd) { return cmd.Process(folder / "job", path, 1, true, true); });
        EXPECT_EQ(intact.status, 0) << c.name << ": " << intact.err;
    }
}

}  // namespace
}  // namespace veltrim::cli
