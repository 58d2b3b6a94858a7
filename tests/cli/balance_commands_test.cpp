// The solve and report commands on projects saved by the engine.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/commands.h"
#include "core/project_files.h"
#include "core/test_support.h"

namespace veltrim::cli {
namespace {

using json = nlohmann::ordered_json;

// The single-plane job of the worked example: initial 4 at 0, trial 2 at 90, weight 10 at 0.
void SaveSinglePlaneJob(const std::string& path, bool zeroTrialRun = false) {
    GlobalValues g;
    g.MakeNewProject();
    g.ProjectPath = path;
    g.Log.Runs[0].Amp1x[1] = 4;
    g.Log.Runs[1].Amp1x[1] = zeroTrialRun ? 0 : 2;
    g.Log.Runs[1].Phase1x[1] = 90;
    g.Log.Planes[0].WeightMag[0] = 10;
    g.Log.Planes[0].KeepTrialWeights = kFalse;
    test::RecordingMessages messages;
    test::FixedClock clock;
    PosixFileSystem fs;
    ProjectFiles files(g, fs, messages, clock);
    ASSERT_TRUE(files.SaveProject(kAllParts));
}

TEST(BalanceCommands, SolvePrintsTheSolutionAsJson) {
    test::ScratchFolder folder;
    SaveSinglePlaneJob(folder / "job");
    std::ostringstream out, err;
    ASSERT_EQ(Commands(out, err).Solve(folder / "job.vtm", false, true), 0) << err.str();
    const json j = json::parse(out.str());
    EXPECT_EQ(j["mode"], "trial");
    EXPECT_EQ(j["valid"], true);
    EXPECT_TRUE(j["messages"].empty());
    ASSERT_EQ(j["planes"].size(), 1u);
    EXPECT_EQ(j["planes"][0]["split"], nullptr);
    EXPECT_NEAR(j["planes"][0]["correction"]["magnitude"].get<double>(), 8.944, 5e-4);
    EXPECT_NEAR(j["planes"][0]["correction"]["angle"].get<double>(), 26.57, 5e-3);
    ASSERT_EQ(j["influence"].size(), 1u);
    const json& ic = j["influence"][0];
    EXPECT_EQ(ic["plane"], 1);
    EXPECT_EQ(ic["response"], 1);
    EXPECT_NEAR(ic["re"].get<double>(), -0.4, 1e-6);
    EXPECT_NEAR(ic["im"].get<double>(), 0.2, 1e-6);
    EXPECT_NEAR(ic["magnitude"].get<double>(), std::sqrt(0.2), 1e-6);
}

TEST(BalanceCommands, ARefusedSolutionExitsWithOneAndListsItsMessages) {
    test::ScratchFolder folder;
    SaveSinglePlaneJob(folder / "job", true);
    std::ostringstream out, err;
    EXPECT_EQ(Commands(out, err).Solve(folder / "job", true, true), 1);
    const json j = json::parse(out.str());
    EXPECT_EQ(j["mode"], "trim");
    EXPECT_EQ(j["valid"], false);
    // The trial run of plane 1 and the empty trim run both name channel 2.
    EXPECT_EQ(j["messages"].size(), 2u);
    EXPECT_NE(err.str().find("Channel  2"), std::string::npos);
}

TEST(BalanceCommands, ReportWritesTheResultsReportWithTheGivenDate) {
    test::ScratchFolder folder;
    SaveSinglePlaneJob(folder / "job");
    std::ostringstream out, err;
    EXPECT_EQ(Commands(out, err).Report(folder / "job", false, "", "2026-12-15T08:30:00"), 0)
        << err.str();
    const std::vector<uint8_t> bytes = test::ReadBytes(folder / "job.rpt");
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("---Report Date:  15-Dec-2026 08:30:00\r\n"), std::string::npos);
    EXPECT_NE(text.find("   Balance Plane  1     8.944 @ 027\xB0   (Trial Wts REMOVED)\r\n"),
              std::string::npos);
    // The project is loaded as the program loads it, so its tach channel is known: the line
    // above the speeds names it ("Tach", blank-padded to 16).
    EXPECT_NE(text.find("\r\n   Tach            \r\n"), std::string::npos);

    EXPECT_EQ(Commands(out, err).Report(folder / "job", false, folder / "other.txt", "15 Dec"), 2);
    EXPECT_FALSE(std::filesystem::exists(folder / "other.txt"));
    EXPECT_EQ(Commands(out, err).Report(folder / "job", false, folder / "no/such/folder.rpt", ""),
              1);
}

}  // namespace
}  // namespace veltrim::cli
