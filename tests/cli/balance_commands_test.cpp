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
    EXPECT_EQ(j["condition_number"], nullptr);           // one plane
    EXPECT_EQ(j["planes"][0]["trial_change"], nullptr);  // runs without a speed were not taken
    ASSERT_EQ(j["predicted"].size(), 1u);
    EXPECT_NEAR(j["predicted"][0]["amp1x"].get<double>(), 0, 1e-5);  // one plane, one sensor
}

// Two planes whose effects on two velocity sensors are nearly alike: columns (1, 1) and
// (1, 1.05) per unit weight, initial run 1 @ 0 on both, trial weights 1 @ 0 removed.
void SaveTwoNearlyAlikePlanes(const std::string& path) {
    GlobalValues g;
    g.MakeNewProject();
    g.ProjectPath = path;
    g.Setup.Channels.ChannelType[2] = kVelocity;
    g.Log.PlaneCount = 2;
    g.Log.ResponseCount = 2;
    const float readings[3][2] = {{1, 1}, {2, 2}, {2, 2.05f}};
    for (int slot = 0; slot < 3; ++slot) {
        g.Log.Runs[slot].Speed = 1800;
        g.Log.Runs[slot].Amp1x[1] = readings[slot][0];
        g.Log.Runs[slot].Amp1x[2] = readings[slot][1];
    }
    for (int p = 0; p < 2; ++p) {
        g.Log.Planes[p].WeightMag[0] = 1;
        g.Log.Planes[p].KeepTrialWeights = kFalse;
    }
    g.Setup.Planes.LocationMode[1] = 1;
    g.Setup.Planes.LocationCount[1] = 10;
    test::RecordingMessages messages;
    test::FixedClock clock;
    PosixFileSystem fs;
    ASSERT_TRUE(ProjectFiles(g, fs, messages, clock).SaveProject(kAllParts));
}

TEST(BalanceCommands, SolveTellsHowFarTheSolutionCanBeTrusted) {
    test::ScratchFolder folder;
    SaveTwoNearlyAlikePlanes(folder / "job");
    std::ostringstream out, err;
    ASSERT_EQ(Commands(out, err).Solve(folder / "job", false, true), 0) << err.str();
    const json j = json::parse(out.str());
    // (F + sqrt(F^2 - 4 D^2)) / (2 |D|) with F = 4.1025 and D = 0.05.
    EXPECT_NEAR(j["condition_number"].get<double>(), 82.04, 0.02);
    ASSERT_EQ(j["warnings"].size(), 1u);
    EXPECT_EQ(j["warnings"][0].get<std::string>().rfind("Planes 1 and 2 are not independent", 0),
              0u);
    const json& change = j["planes"][1]["trial_change"];
    EXPECT_NEAR(change["amplitude_percent"].get<double>(), 105, 1e-3);  // 1 to 2.05
    EXPECT_NEAR(change["phase_degrees"].get<double>(), 0, 1e-6);
    EXPECT_EQ(change["adequate"], true);
    ASSERT_EQ(j["predicted"].size(), 2u);
    for (const json& channel : j["predicted"]) {
        EXPECT_NEAR(channel["amp1x"].get<double>(), 0, 1e-3);  // an exact job
        EXPECT_TRUE(channel.contains("after_split"));
    }
}

TEST(BalanceCommands, StoredCoefficientsGiveTheOneShotSolution) {
    test::ScratchFolder folder;
    SaveTwoNearlyAlikePlanes(folder / "earlier");
    std::ostringstream out, err;
    ASSERT_EQ(Commands(out, err).Coefficients(folder / "earlier", folder / "ic.json"), 0)
        << err.str();
    // The same machine again: its own initial run, solved from the stored coefficients alone.
    ASSERT_EQ(Commands(out, err).Solve(folder / "earlier", false, true, folder / "ic.json"), 0)
        << err.str();
    const json j = json::parse(out.str());
    EXPECT_EQ(j["mode"], "one-shot");
    EXPECT_EQ(j["valid"], true);
    // w = -A^-1 y with A = [[1, 1], [1, 1.05]], y = (1, 1): w = (-1, 0).
    EXPECT_NEAR(j["planes"][0]["correction"]["magnitude"].get<double>(), 1, 1e-3);
    EXPECT_NEAR(j["planes"][0]["correction"]["angle"].get<double>(), 180, 1e-2);
    EXPECT_NEAR(j["planes"][1]["correction"]["magnitude"].get<double>(), 0, 1e-3);

    // Solved from stored coefficients, the answer is never called min-max.
    std::ostringstream text, textErr;
    ASSERT_EQ(
        Commands(text, textErr).Solve(folder / "earlier", false, false, folder / "ic.json", true),
        0);
    EXPECT_EQ(text.str().find("min-max"), std::string::npos) << text.str();

    // They do not fit a single-plane job.
    SaveSinglePlaneJob(folder / "single");
    std::ostringstream out2, err2;
    EXPECT_EQ(Commands(out2, err2).Solve(folder / "single", false, true, folder / "ic.json"), 1);
    EXPECT_NE(err2.str().find("The coefficient file is for 2 planes; this job has 1."),
              std::string::npos)
        << err2.str();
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

// --pdf hands the report's content to the PDF writer and writes no text report beside it; a tool
// built without Qt's printing refuses the option as wrong usage.
TEST(BalanceCommands, ReportWithPdfHandsTheContentToThePdfWriter) {
    test::ScratchFolder folder;
    SaveSinglePlaneJob(folder / "job");
    std::ostringstream out, err;
    EXPECT_EQ(Commands(out, err).Report(folder / "job", false, "", "", folder / "job.pdf"), 2);

    Commands commands(out, err);
    std::string writtenPath;
    BalanceReportContent written;
    commands.SetPdfWriter(
        [&](FileSystem&, const std::string& path, const BalanceReportContent& report) {
            writtenPath = path;
            written = report;
            return FsStatus{};
        });
    ASSERT_EQ(commands.Report(folder / "job", false, "", "", folder / "job.pdf"), 0) << err.str();
    EXPECT_EQ(writtenPath, folder / "job.pdf");
    EXPECT_EQ(written.projectName, "job");
    ASSERT_EQ(written.solutions.size(), 1u);
    EXPECT_EQ(written.solutions[0].title, "Trial Balance Solution");
    ASSERT_EQ(written.solutions[0].planes.size(), 1u);
    EXPECT_EQ(written.solutions[0].planes[0].correction,
              "8.944 units @ 027\xC2\xB0");  // no rotor data
    EXPECT_FALSE(std::filesystem::exists(folder / "job.rpt"));

    commands.SetPdfWriter([](FileSystem&, const std::string&, const BalanceReportContent&) {
        return FsStatus{"Disk full"};
    });
    EXPECT_EQ(commands.Report(folder / "job", false, "", "", folder / "job.pdf"), 1);
    EXPECT_NE(err.str().find("Disk full"), std::string::npos);
}

}  // namespace
}  // namespace veltrim::cli
