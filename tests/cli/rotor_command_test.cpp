// The rotor command and what solve says with rotor data and kept spreads: the balance quality, the
// confidence of each correction and the min-max solution, on a job worked by hand.

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "cli/cli_call.h"
#include "core/project_files.h"
#include "core/test_support.h"

namespace veltrim::cli {
namespace {

using json = nlohmann::ordered_json;

// The single-plane job: initial 4 at 0, trial 2 at 90 with 10 at 0 removed, trim 0.2 at 0, all
// at 2990 RPM. Each reading averaged over 4 blocks that scatter by 0.1 in each part.
void SaveJobWithSpreads(const std::string& path) {
    GlobalValues g;
    g.MakeNewProject();
    g.ProjectPath = path;
    const float amplitude[3] = {4, 2, 0.2f};
    const float phase[3] = {0, 90, 0};
    for (int slot = 0; slot < 3; ++slot) {
        g.Log.Runs[slot].Speed = 2990;
        g.Log.Runs[slot].Amp1x[1] = amplitude[slot];
        g.Log.Runs[slot].Phase1x[1] = phase[slot];
        g.Spreads[slot][1] = {4, 0.01, 0.01, 0, amplitude[slot], phase[slot]};
    }
    g.Log.Planes[0].WeightMag[0] = 10;
    g.Log.Planes[0].KeepTrialWeights = kFalse;
    test::RecordingMessages messages;
    test::FixedClock clock;
    PosixFileSystem fs;
    ASSERT_TRUE(ProjectFiles(g, fs, messages, clock).SaveProject(kAllParts));
}

RotorRequest TenKilograms(const std::string& project) {
    RotorRequest request;
    request.project = project;
    request.mass = 10;
    request.massUnit = "kg";
    request.grade = 6.3;
    request.radii = "100";
    request.weightUnits = "g";
    request.serviceSpeed = 3000;
    return request;
}

TEST(RotorCommand, SetsTheRotorDataAndPrintsThePermissibleUnbalance) {
    test::ScratchFolder folder;
    SaveJobWithSpreads(folder / "job");
    const test::Outcome set =
        test::Call([&](Commands& c) { return c.Rotor(TenKilograms(folder / "job")); });
    ASSERT_EQ(set.status, 0) << set.err;
    // 9549 * 6.3 * 10 / 3000 = 200.5 g mm, 201 to three figures as every text rounds it; 2.005 g
    // at 100 mm.
    EXPECT_EQ(set.out,
              "Rotor: 10.0 kg, balance quality grade G 6.3\n"
              "Permissible residual unbalance at 3000 RPM: 201 g\xC2\xB7mm\n"
              "Plane 1: 201 g\xC2\xB7mm, 2.005 g at 100.0 mm\n");
    const json file = json::parse(test::ReadBytes(folder / "job.rotor.json"));
    EXPECT_EQ(file["rotor"]["grade"], 6.3);
    EXPECT_EQ(file["spreads"].size(), 3u);  // the runs' spreads are kept

    // Shown again without options, and as JSON.
    RotorRequest show;
    show.project = folder / "job";
    show.json = true;
    const test::Outcome shown = test::Call([&](Commands& c) { return c.Rotor(show); });
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_NEAR(json::parse(shown.out)["permissible_gmm"][0].get<double>(), 200.529, 1e-3);
}

TEST(RotorCommand, RefusesWhatIsNotARotor) {
    test::ScratchFolder folder;
    SaveJobWithSpreads(folder / "job");
    struct Case {
        std::function<void(RotorRequest&)> change;
        std::string message;
    };
    const std::vector<Case> cases = {
        {[](RotorRequest& r) { r.grade = 3; }, "The balance quality grade must be one of"},
        {[](RotorRequest& r) { r.radii = "100,120"; }, "--radius takes one radius in mm"},
        {[](RotorRequest& r) { r.massUnit = "t"; }, "The mass unit must be kg or lb."},
        {[](RotorRequest& r) { r.weightUnits = "lb"; }, "The weight unit must be g or oz."},
        {[](RotorRequest& r) { r.bearings = "1"; }, "--bearings takes the distances"},
        {[](RotorRequest& r) { r.mass.reset(); }, "Setting the rotor data needs --mass"},
    };
    for (const Case& c : cases) {
        RotorRequest request = TenKilograms(folder / "job");
        c.change(request);
        const test::Outcome outcome = test::Call([&](Commands& cmd) { return cmd.Rotor(request); });
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    }
    // Nothing was set.
    EXPECT_FALSE(json::parse(test::ReadBytes(folder / "job.rotor.json")).contains("rotor"));
}

// The report's parties, the alarm limits and the rotor's quality data are set each without the
// others, and kept.
TEST(RotorCommand, PartiesLimitsAndQualityDataAreSetEachOnItsOwn) {
    test::ScratchFolder folder;
    SaveJobWithSpreads(folder / "job");
    const std::string job = folder / "job";
    const auto run = [](const RotorRequest& request) {
        return test::Call([&](Commands& c) { return c.Rotor(request); });
    };
    const auto file = [&] { return json::parse(test::ReadBytes(folder / "job.rotor.json")); };

    // The limits alone, on a job without rotor data: nothing is judged, min-max weighs them.
    RotorRequest limits;
    limits.project = job;
    limits.alarmLimits = "0.5";
    test::Outcome outcome = run(limits);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(file()["rotor"], json::parse(R"({"alarm_limits": [0.5]})"));
    EXPECT_EQ(outcome.out.rfind("No mass, grade or correction radius set.\nAlarm limits: ", 0), 0u)
        << outcome.out;
    const test::Outcome solved = test::Call([&](Commands& c) { return c.Solve(job, true, true); });
    ASSERT_EQ(solved.status, 0) << solved.err;
    EXPECT_EQ(json::parse(solved.out)["quality"], nullptr);

    // The parties, given alone, keep the limits; each one given replaces only itself.
    RotorRequest parties;
    parties.project = job;
    parties.parties[0] = "Northfield Mills";  // --customer
    parties.parties[3] = "F-103";             // --tag
    ASSERT_EQ(run(parties).status, 0);
    RotorRequest technician;
    technician.project = job;
    technician.parties[4] = "J. Marsh";  // --technician
    technician.parties[3] = "";
    outcome = run(technician);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(file()["report"],
              json::parse(R"({"customer": "Northfield Mills", "technician": "J. Marsh"})"));
    EXPECT_EQ(file()["rotor"]["alarm_limits"], json::array({0.5}));
    EXPECT_NE(outcome.out.find("Customer: Northfield Mills\nTechnician: J. Marsh\n"),
              std::string::npos)
        << outcome.out;

    // The quality data keep both.
    ASSERT_EQ(run(TenKilograms(job)).status, 0);
    EXPECT_EQ(file()["rotor"]["alarm_limits"], json::array({0.5}));
    EXPECT_EQ(file()["rotor"]["grade"], 6.3);
    EXPECT_EQ(file()["report"]["customer"], "Northfield Mills");
    EXPECT_EQ(file()["spreads"].size(), 3u);

    RotorRequest show;
    show.project = job;
    show.json = true;
    outcome = run(show);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(json::parse(outcome.out)["report"]["technician"], "J. Marsh");
}

TEST(RotorCommand, RefusesBearingsOffTwoPlanesAndPartiesThatAreNotOneLine) {
    test::ScratchFolder folder;
    SaveJobWithSpreads(folder / "job");
    ASSERT_EQ(test::Call([&](Commands& c) { return c.Rotor(TenKilograms(folder / "job")); }).status,
              0);
    const std::vector<uint8_t> before = test::ReadBytes(folder / "job.rotor.json");
    struct Case {
        std::function<void(RotorRequest&)> change;
        std::string message;
    };
    const std::vector<Case> cases = {
        // One plane: the bearings would share nothing, so they are refused, not kept unused.
        {[](RotorRequest& r) { r.bearings = "400,600"; },
         "--bearings applies to a job of two balance planes only; this one has 1.\n"},
        {[](RotorRequest& r) { r.parties[0] = "Northfield\nMills"; },
         "--customer must be one line without tabs or other control characters.\n"},
        {[](RotorRequest& r) { r.parties[2] = "\xFF"; }, "--machine must be UTF-8 text.\n"},
        {[](RotorRequest& r) { r.alarmLimits = "0.1,0.2"; },
         "--alarm-limits takes one limit for each of the 1 response channels, separated by "
         "commas.\n"},
        {[](RotorRequest& r) { r.mass = 2e7; },
         "The rotor's mass must be above 0 and at most 10000000.\n"},
    };
    for (const Case& c : cases) {
        RotorRequest request = TenKilograms(folder / "job");
        c.change(request);
        const test::Outcome outcome = test::Call([&](Commands& cmd) { return cmd.Rotor(request); });
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.err, c.message);
    }
    EXPECT_EQ(test::ReadBytes(folder / "job.rotor.json"), before);
}

TEST(RotorCommand, SolveGivesQualityAndConfidenceOfEachCorrection) {
    test::ScratchFolder folder;
    SaveJobWithSpreads(folder / "job");
    ASSERT_EQ(test::Call([&](Commands& c) { return c.Rotor(TenKilograms(folder / "job")); }).status,
              0);

    // The trial solution w = -z0 W / (z1 - z0) = 8 + 4j moves by -W z1 / (z1 - z0)^2 per unit of
    // z0 (magnitude 1) and by z0 W / (z1 - z0)^2 per unit of z1 (magnitude 2); each average
    // scatters by sqrt(0.01 / 4) = 0.05 per part, so |w| by 0.05 sqrt(5) = 0.1118 and its angle
    // by 0.1118 / 8.944 rad = 0.716 degrees: 0.2191 and 1.404 at 95 %.
    const test::Outcome trial =
        test::Call([&](Commands& c) { return c.Solve(folder / "job", false, true); });
    ASSERT_EQ(trial.status, 0) << trial.err;
    json j = json::parse(trial.out);
    EXPECT_EQ(j["mode"], "trial");
    EXPECT_EQ(j["solution"], "trial");
    EXPECT_NEAR(j["planes"][0]["uncertainty"]["weight"].get<double>(), 0.21913, 2e-4);
    EXPECT_NEAR(j["planes"][0]["uncertainty"]["angle_degrees"].get<double>(), 1.4038, 2e-3);
    EXPECT_EQ(j["quality"]["within"], json::array({true}));  // the trim run is written

    // The trim run still asks for 0.4 + 0.2j: 44.72 g mm at 100 mm of the 200.5 permitted.
    const test::Outcome trim =
        test::Call([&](Commands& c) { return c.Solve(folder / "job", true, true); });
    ASSERT_EQ(trim.status, 0) << trim.err;
    j = json::parse(trim.out);
    EXPECT_EQ(j["quality"]["grade"], 6.3);
    EXPECT_NEAR(j["quality"]["permissible_gmm"][0].get<double>(), 200.529, 1e-3);
    EXPECT_NEAR(j["quality"]["residual_gmm"][0].get<double>(), 44.721, 1e-3);
    EXPECT_EQ(j["quality"]["within"][0], true);
    EXPECT_NEAR(j["peak_predicted"].get<double>(), 0, 1e-5);  // one plane, one sensor
    EXPECT_EQ(j["peak_share"], nullptr);                      // no alarm limits

    // With one sensor there is nothing to trade: min-max is least squares.
    const test::Outcome minMax =
        test::Call([&](Commands& c) { return c.Solve(folder / "job", true, true, {}, true); });
    ASSERT_EQ(minMax.status, 0) << minMax.err;
    const json m = json::parse(minMax.out);
    EXPECT_EQ(m["mode"], "min-max");
    EXPECT_EQ(m["solution"], "trim");
    EXPECT_EQ(m["planes"][0]["correction"], j["planes"][0]["correction"]);
}

// The results report of the same job by min-max: its tail names the method and the largest
// predicted 1x (none: one sensor is brought to 0), then the confidence and the quality.
TEST(RotorCommand, AMinMaxReportSaysSo) {
    test::ScratchFolder folder;
    SaveJobWithSpreads(folder / "job");
    ASSERT_EQ(test::Call([&](Commands& c) { return c.Rotor(TenKilograms(folder / "job")); }).status,
              0);
    const test::Outcome report = test::Call([&](Commands& c) {
        return c.Report(folder / "job", true, folder / "job.rpt", "2026-12-16T08:00:00", {}, true);
    });
    ASSERT_EQ(report.status, 0) << report.err;
    const std::vector<uint8_t> bytes = test::ReadBytes(folder / "job.rpt");
    const std::string text(bytes.begin(), bytes.end());
    const std::size_t method = text.find("---Min-Max Solution: largest predicted 1x  0.00");
    const std::size_t confidence = text.find("---Correction Confidence (95 %)");
    const std::size_t quality = text.find("---Balance Quality (ISO 21940-11):");
    ASSERT_NE(method, std::string::npos) << text;
    EXPECT_LT(method, confidence);
    EXPECT_LT(confidence, quality);
    EXPECT_NE(quality, std::string::npos);
}

// A rotor data file that is refused gives no rotor data to show: the command names it and exits
// with 1, as JSON or as text, and leaves it as it was.
TEST(RotorCommand, ARefusedRotorDataFileExitsWithOne) {
    test::ScratchFolder folder;
    SaveJobWithSpreads(folder / "job");
    const std::vector<uint8_t> damaged = {'{', '"', 'r', 'o', 't', 'o', 'r', '"', ':', '1', '}'};
    test::WriteBytes(folder / "job.rotor.json", damaged);
    for (bool asJson : {true, false}) {
        RotorRequest show;
        show.project = folder / "job";
        show.json = asJson;
        const test::Outcome outcome = test::Call([&](Commands& c) { return c.Rotor(show); });
        EXPECT_EQ(outcome.status, 1) << asJson;
        EXPECT_NE(outcome.err.find("job.rotor.json"), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.out, "") << asJson;
    }
    EXPECT_EQ(test::ReadBytes(folder / "job.rotor.json"), damaged);
}

TEST(RotorCommand, WithoutRotorDataOrSpreadsBothAreNull) {
    test::ScratchFolder folder;
    GlobalValues g;
    g.MakeNewProject();
    g.ProjectPath = folder / "job";
    g.Log.Runs[0].Amp1x[1] = 4;
    g.Log.Runs[1].Amp1x[1] = 2;
    g.Log.Runs[1].Phase1x[1] = 90;
    g.Log.Planes[0].WeightMag[0] = 10;
    test::RecordingMessages messages;
    test::FixedClock clock;
    PosixFileSystem fs;
    ASSERT_TRUE(ProjectFiles(g, fs, messages, clock).SaveProject(kAllParts));
    const test::Outcome outcome =
        test::Call([&](Commands& c) { return c.Solve(folder / "job", false, true); });
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const json j = json::parse(outcome.out);
    EXPECT_EQ(j["quality"], nullptr);
    EXPECT_EQ(j["planes"][0]["uncertainty"], nullptr);
}

// One plane seen by two sensors with alarm limits of 1 and 2, the trial weight 1 @ 0 removed and
// adding 1 to both; the initial run reads 1 and 4, the trim run 0.5 and 2, all at 1000 RPM.
//   Trial: least squares w = -2.5 leaves 1.5 and 1.5, largest share 1.5; min-max w = -2 leaves
//   1 and 2, shares 1 and 1: its largest 1x is higher (2), its largest share lower (1).
//   Trim: least squares w = -1.25, min-max w = -1. 2 kg at G 6.3 and 1000 RPM permit
//   9549 * 6.3 * 2 / 1000 = 120.3 g mm: at 100 mm 125 g mm is outside, 100 g mm within.
TEST(RotorCommand, SolveGivesThePeakShareAndJudgesTheQualityOfTheMethodShown) {
    test::ScratchFolder folder;
    {
        GlobalValues g;
        g.MakeNewProject();
        g.ProjectPath = folder / "job";
        g.Setup.Channels.ChannelType[2] = kVelocity;
        g.Log.ResponseCount = 2;
        const float readings[3][2] = {{1, 4}, {2, 5}, {0.5f, 2}};
        for (int slot = 0; slot < 3; ++slot) {
            g.Log.Runs[slot].Speed = 1000;
            g.Log.Runs[slot].Amp1x[1] = readings[slot][0];
            g.Log.Runs[slot].Amp1x[2] = readings[slot][1];
        }
        g.Log.Planes[0].WeightMag[0] = 1;
        g.Log.Planes[0].KeepTrialWeights = kFalse;
        test::RecordingMessages messages;
        test::FixedClock clock;
        PosixFileSystem fs;
        ASSERT_TRUE(ProjectFiles(g, fs, messages, clock).SaveProject(kAllParts));
    }
    RotorRequest rotor = TenKilograms(folder / "job");
    rotor.mass = 2;
    rotor.serviceSpeed = 1000;
    rotor.alarmLimits = "1,2";
    const test::Outcome set = test::Call([&](Commands& c) { return c.Rotor(rotor); });
    ASSERT_EQ(set.status, 0) << set.err;

    struct Case {
        bool trim, minMax;
        double peakPredicted, peakShare;
        const char* method;
        double residual;
        bool within;
    };
    const std::vector<Case> cases = {
        {false, false, 1.5, 1.5, "least-squares", 125, false},
        {false, true, 2.0, 1.0, "min-max", 100, true},
        {true, false, 0.75, 0.75, "least-squares", 125, false},
        {true, true, 1.0, 0.5, "min-max", 100, true},
    };
    std::vector<double> shares;
    for (const Case& c : cases) {
        const test::Outcome solved = test::Call(
            [&](Commands& cmd) { return cmd.Solve(folder / "job", c.trim, true, {}, c.minMax); });
        ASSERT_EQ(solved.status, 0) << solved.err;
        const json j = json::parse(solved.out);
        const std::string name = std::string(c.trim ? "trim" : "trial") + " " + c.method;
        EXPECT_NEAR(j["peak_predicted"].get<double>(), c.peakPredicted, 1e-5) << name;
        EXPECT_NEAR(j["peak_share"].get<double>(), c.peakShare, 1e-5) << name;
        shares.push_back(j["peak_share"].get<double>());
        // The quality is of the trim correction by the method the solution was worked by.
        const json& quality = j["quality"];
        EXPECT_EQ(quality["method"], c.method) << name;
        EXPECT_EQ(quality["mass"], 2);
        EXPECT_EQ(quality["mass_unit"], "kg");
        EXPECT_EQ(quality["speed_rpm"], 1000);
        EXPECT_EQ(quality["radius_mm"], json::array({100}));
        EXPECT_EQ(quality["share"], json::array({1.0}));
        EXPECT_NEAR(quality["permissible_gmm"][0].get<double>(), 120.317, 1e-3);
        EXPECT_NEAR(quality["residual_gmm"][0].get<double>(), c.residual, 1e-3 * c.residual)
            << name;
        EXPECT_EQ(quality["within"][0], c.within) << name;
    }
    EXPECT_LE(shares[1], shares[0]);  // min-max's largest share is never above least squares'
    EXPECT_LE(shares[3], shares[2]);
}

}  // namespace
}  // namespace veltrim::cli
