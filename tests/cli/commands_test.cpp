// The command-line tool's project and format commands.

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/cli_call.h"
#include "core/layout_bytes.h"
#include "core/test_support.h"

namespace veltrim::cli {
namespace {

using json = nlohmann::ordered_json;
using test::Put;

using test::Call;
using test::Outcome;

// Collects the keys in the order they are printed. The json alias is ordered_json, which keeps
// insertion order, so comparing with a fixed list checks the order of the output as well as its
// content; plain nlohmann::json would sort the keys by name and hide a reordering.
std::vector<std::string> Keys(const json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

TEST(CliCommands, NewMakesTheDefaultProjectAndShowPrintsIt) {
    // The upper-case extension is normalised: "job.VTM" leaves exactly one file, "job.vtm". The
    // second New, given "job" without an extension, resolves to that same file and must refuse to
    // overwrite it.
    test::ScratchFolder folder;
    ASSERT_EQ(Call([&](Commands& c) { return c.New(folder / "job.VTM"); }).status, 0);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"job.vtm"});
    const Outcome again = Call([&](Commands& c) { return c.New(folder / "job"); });
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("already exists"), std::string::npos);

    const Outcome shown = Call([&](Commands& c) { return c.Show(folder / "job"); });
    ASSERT_EQ(shown.status, 0) << shown.err;
    const json j = json::parse(shown.out);
    EXPECT_EQ(Keys(j),
              (std::vector<std::string>{"version", "channels", "analyzer", "planes", "run_log"}));
    EXPECT_EQ(Keys(j["version"]),
              (std::vector<std::string>{"major", "minor", "revision", "saved_at"}));
    EXPECT_EQ(j["version"]["major"], 4);
    EXPECT_EQ(j["channels"].size(), 8u);
    // The key counts here and for the runs below pin the size of the printed objects: a field
    // added to or dropped from the output fails the test.
    EXPECT_EQ(Keys(j["channels"][0]).size(), 18u);
    EXPECT_EQ(j["channels"][1]["name"], "Acceleration 2");
    EXPECT_EQ(j["channels"][1]["units"], "g's");
    EXPECT_EQ(j["channels"][0]["trigger_volts"], -1.0);
    EXPECT_EQ(j["analyzer"]["block_size"], 2048);
    // A comment never dated prints null, while its text keeps all 91 blanks of its fixed-width
    // field.
    EXPECT_EQ(j["analyzer"]["comments"][0]["date"], nullptr);
    EXPECT_EQ(j["analyzer"]["comments"][0]["text"], std::string(91, ' '));
    EXPECT_EQ(j["planes"][7]["location_count"], 10);
    const json& log = j["run_log"];
    EXPECT_EQ(Keys(log), (std::vector<std::string>{"current_run", "response_count", "plane_count",
                                                   "runs", "trial_weights"}));
    EXPECT_EQ(log["runs"].size(), 16u);
    EXPECT_EQ(Keys(log["runs"][0]).size(), 17u);
    EXPECT_EQ(log["runs"][0]["time_block_pos"], 24577);
    EXPECT_EQ(log["runs"][0]["time_block_len"], 65536);
    EXPECT_EQ(log["trial_weights"][7]["keep"], true);
    EXPECT_EQ(log["trial_weights"][7]["magnitude"].size(), 10u);
}

// A project written straight from the offset tables, not by the program's own writer.
std::vector<uint8_t> HandWrittenProject() {
    // The settings take the first 8192 bytes and the run log the 11100 after them. Whatever is not
    // put below stays zero, and several checks rely on that.
    std::vector<uint8_t> b(8192 + 11100, 0);
    Put<int16_t>(b, 0, 4);
    Put<int16_t>(b, 2, 1);
    Put<int16_t>(b, 4, 7);
    // Dates are day counts with the time as a fraction: 45000 is 2023-03-15 and .5 is noon.
    Put<double>(b, 6, 45000.5);
    Put<int16_t>(b, 14, 5);
    Put<int16_t>(b, 16, 2);
    // Types are 2 bytes per channel from offset 14, so channel 3 is at 18 and channel 8 at 28. The
    // 16-byte names follow at 30, which puts the second at 46.
    for (int ch = 3; ch <= 8; ++ch) Put<int16_t>(b, 14 + 2 * (ch - 1), 6);
    const std::string name = "Probe X\xB5        ";  // 16 bytes, code page
    std::copy(name.begin(), name.end(), b.begin() + 46);
    Put<float>(b, 222, 0.1f);
    Put<double>(b, 318 + 8, 10.5);
    std::size_t at = 382;  // units: "RPM", "mils", then six empty labels
    // Each label is a 2-byte length followed by its characters without padding, so an empty label
    // still takes 2 bytes.
    for (const std::string units : {"RPM", "mils", "", "", "", "", "", ""}) {
        Put<uint16_t>(b, at, uint16_t(units.size()));
        std::copy(units.begin(), units.end(), b.begin() + at + 2);
        at += 2 + units.size();
    }
    // The labels' size: eight 2-byte lengths, 3 characters of "RPM" and 4 of "mils", 23 bytes in
    // all. Every later offset in the settings is shifted by it, so changing a label above means
    // changing this sum too.
    const int U = 16 + 3 + 4;
    Put<double>(b, 382 + U + 8, 9.5);  // gap volts of channel 2
    Put<int32_t>(b, 976 + U, 1024);
    Put<double>(b, 980 + U, 500.0);
    Put<float>(b, 1006 + U, 15.0f);
    // The path field is 255 bytes padded with blanks. The fill has to come before the copy, or it
    // would erase the path.
    std::fill(b.begin() + 1010 + U, b.begin() + 1265 + U, ' ');
    const std::string path = "/pics/fan.jpg";
    std::copy(path.begin(), path.end(), b.begin() + 1010 + U);
    // Blanks the comment fields, so the single 'J' set next reads back as the initials "J  ".
    std::fill(b.begin() + 1265 + U, b.begin() + 1735 + U, ' ');
    b[1265 + U] = 'J';
    Put<double>(b, 1735 + U, 45001.25);
    // Plane values are 4 bytes apart, so the + 4 here and in the next line selects plane 2.
    Put<int32_t>(b, 5375 + U + 4, 12);
    Put<float>(b, 5343 + U + 4, 22.5f);

    const std::size_t log = 8192;
    Put<int16_t>(b, log + 6, 2);
    Put<int16_t>(b, log + 8, 2);
    Put<int16_t>(b, log + 10, 1);
    // Slots count from 0. Sixteen run headers of 76 bytes from 12 end at 1228, where sixteen
    // blocks of 548 bytes begin; those end at 9996, where the trial weights start.
    Put<float>(b, log + 12 + 2 * 76 + 12, 1795.25f);    // speed of slot 2
    Put<float>(b, log + 1228 + 2 * 548 + 4 + 4, 0.3f);  // 1x amplitude, slot 2, channel 2
    // Any non-zero flag reads as true. Plane 2's flag is left at zero, and the test below expects
    // false for it.
    Put<int16_t>(b, log + 9996, -1);
    Put<float>(b, log + 9996 + 2 + 4, 2.5f);  // second trial weight of plane 1
    return b;
}

TEST(CliCommands, ShowReadsAProjectWrittenToTheOffsetTablesExactly) {
    test::ScratchFolder folder;
    test::WriteBytes(folder / "hand.vtm", HandWrittenProject());
    const Outcome shown = Call([&](Commands& c) { return c.Show(folder / "hand.vtm"); });
    ASSERT_EQ(shown.status, 0) << shown.err;
    const json j = json::parse(shown.out);
    EXPECT_EQ(j["version"]["minor"], 1);
    EXPECT_EQ(j["version"]["revision"], 7);
    EXPECT_EQ(j["version"]["saved_at"], "2023-03-15T12:00:00");
    EXPECT_EQ(j["channels"][1]["type"], 2);
    // The code page byte B5 comes out as a UTF-8 µ, and the padding blanks are dropped.
    EXPECT_EQ(j["channels"][1]["name"], "Probe Xµ");
    EXPECT_EQ(j["channels"][1]["units"], "mils");
    EXPECT_EQ(j["channels"][1]["max"], 10.5);
    EXPECT_EQ(j["channels"][1]["gap_volts"], 9.5);
    EXPECT_EQ(j["channels"][2]["units"], "");
    // 0.1 has no exact binary form, so the parsed double is narrowed to float before comparing;
    // 0.3 below is treated the same way. Values such as 1795.25 and 22.5 are exact and compare
    // directly.
    EXPECT_EQ(float(j["channels"][0]["pulses_per_rev"].get<double>()), 0.1f);
    EXPECT_EQ(j["analyzer"]["block_size"], 1024);
    EXPECT_EQ(j["analyzer"]["analysis_frequency"], 500.0);
    EXPECT_EQ(j["analyzer"]["low_cutoff_double"], 15.0);
    EXPECT_EQ(j["analyzer"]["picture_path"], "/pics/fan.jpg");
    EXPECT_EQ(j["analyzer"]["comments"][0]["initials"], "J  ");
    EXPECT_EQ(j["analyzer"]["comments"][0]["date"], "2023-03-16T06:00:00");
    EXPECT_EQ(j["planes"][1]["location_count"], 12);
    EXPECT_EQ(j["planes"][1]["start_angle"], 22.5);
    const json& log = j["run_log"];
    EXPECT_EQ(log["current_run"], 2);
    EXPECT_EQ(log["runs"][2]["speed"], 1795.25);
    EXPECT_EQ(float(log["runs"][2]["amp1x"][1].get<double>()), 0.3f);
    EXPECT_EQ(log["trial_weights"][0]["keep"], true);
    EXPECT_EQ(log["trial_weights"][1]["keep"], false);
    EXPECT_EQ(log["trial_weights"][0]["magnitude"][1], 2.5);
}

TEST(CliCommands, RefusedAndMissingProjectsExitWithOne) {
    test::ScratchFolder folder;
    std::vector<uint8_t> bytes = HandWrittenProject();
    // The same bytes with 2 in this count are accepted by the test above, so the 9 alone causes
    // the refusal.
    Put<int16_t>(bytes, 8192 + 8, 9);
    test::WriteBytes(folder / "bad.vtm", bytes);
    const Outcome refused = Call([&](Commands& c) { return c.Show(folder / "bad"); });
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find(folder / "bad.vtm"), std::string::npos);
    // A refused project prints nothing, not even the parts that could be read.
    EXPECT_TRUE(refused.out.empty());
    EXPECT_EQ(Call([&](Commands& c) { return c.Show(folder / "none"); }).status, 1);
    EXPECT_EQ(Call([&](Commands& c) { return c.New("/nonexistent-veltrim-folder/job"); }).status,
              1);
}

// A rotor data file of 400 KB (under its 1 MiB limit) with a value nested 200,000 deep: every
// command that reads it refuses it, naming the file, and goes on as without rotor data.
TEST(CliCommands, DeeplyNestedRotorDataAreRefusedByEveryCommandThatReadsThem) {
    test::ScratchFolder folder;
    const std::string job = folder / "pump";
    ASSERT_EQ(Call([&](Commands& c) { return c.New(job); }).status, 0);
    const std::string text = R"({"rotor": {"mass": )" + test::NestedArrays(200000) +
                             R"(, "mass_unit": "kg", "grade": 2.5, "planes": []}})";
    test::WriteBytes(job + ".rotor.json", {text.begin(), text.end()});
    // The path in the message stops at the limit: rotor, mass and six indices make eight levels.
    const std::string refused = "Unable to read " + job +
                                ".rotor.json.\nThe rotor data are refused: rotor.mass[0][0][0][0]"
                                "[0][0]: is nested more than 8 levels deep.\n";
    AcquireRequest acquire;
    acquire.project = job;
    acquire.analyzer = "simulated";
    acquire.blocks = 1;
    RotorRequest rotor;
    rotor.project = job;
    // The lambdas capture the job and the requests by reference, so these must outlive the loop
    // that runs the commands.
    const std::vector<std::pair<const char*, std::function<int(Commands&)>>> commands = {
        {"show", [&](Commands& c) { return c.Show(job); }},
        {"solve", [&](Commands& c) { return c.Solve(job, false, false); }},
        {"report", [&](Commands& c) { return c.Report(job, false, folder / "r.rpt", ""); }},
        {"rotor", [&](Commands& c) { return c.Rotor(rotor); }},
        {"acquire", [&](Commands& c) { return c.Acquire(acquire); }},
    };
    for (const auto& [name, command] : commands) {
        const Outcome o = Call(command);
        // The message is searched for, not compared whole, because a command may print more to the
        // error stream. The exit status is not checked here.
        EXPECT_NE(o.err.find(refused), std::string::npos) << name << ": " << o.err;
    }
    // None of the commands, rotor included, may rewrite or remove the refused file.
    EXPECT_EQ(test::ReadBytes(job + ".rotor.json"), std::vector<uint8_t>(text.begin(), text.end()));
}

// Non-zero values show four significant digits and always a decimal point: 0.35 loses its leading
// zero, 1800 ends in a bare point, and a minus sign adds a sixth character. Zero is padded with a
// blank to five.
TEST(CliCommands, FormatPrintsEachValueOnItsOwnLine) {
    const Outcome run = Call([](Commands& c) {
        return c.Format({"0", "0.35", "1800", "-2.5", "12.5"});
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, " 0.00\n.3500\n1800.\n-2.500\n12.50\n");
}

}  // namespace
}  // namespace veltrim::cli
