// Stored records against the byte offsets of the file layouts.

#include <gtest/gtest.h>

#include "core/global_values.h"
#include "core/layout_bytes.h"
#include "core/record_codec.h"

namespace veltrim {
namespace {

using test::At;
using test::TextAt;

// Pins the byte layout of four stored records: project setup, run log, window layout and settings.
// The layout tests fill a record, encode it and read single values at fixed offsets with At and
// TextAt, so a field that moves or changes its width is caught even when encoder and decoder still
// agree with each other. The last test decodes three of the records again. Many offsets are
// written as the start of an array plus index times element size.
std::string Padded(const std::string& text, std::size_t n) {
    // n must not be below the length of the text: the subtraction is unsigned and would wrap to a
    // huge count.
    return text + std::string(n - text.size(), ' ');
}

TEST(RecordLayout, NewProjectSetupSitsAtItsOffsets) {
    GlobalValues g;
    g.SetDefaults();
    g.Setup.Stamp = {4, 0, 0, 45000.5};
    const std::vector<uint8_t> b = EncodeProjectSetup(g.Setup);
    // Unit labels are stored at their actual length, each behind a 2-byte count: 8 * 2 + 3 + 3 +
    // 24 = 46. Fields behind the labels therefore sit at a fixed offset plus U.
    const int U = 16 + 3 + 3 + 6 * 4;  // "RPM", "g's" and six times "none"
    // 5487 already contains the 16 bytes of counts, so just the 30 characters are added: 5517.
    ASSERT_EQ(b.size(), 5487u + 3 + 3 + 6 * 4);
    EXPECT_EQ(ProjectSetupSize(g.Setup), 5517);

    EXPECT_EQ(At<int16_t>(b, 0), 4);
    EXPECT_EQ(At<double>(b, 6), 45000.5);
    EXPECT_EQ(At<int16_t>(b, 14), 5);  // channel 1 Tach
    // Settings are stored as arrays over the channels, not channel by channel: the next channel is
    // one element further on, here 2 bytes.
    EXPECT_EQ(At<int16_t>(b, 16), 0);  // channel 2 Accelerometer
    EXPECT_EQ(At<int16_t>(b, 28), 6);  // channel 8 Unused
    EXPECT_EQ(TextAt(b, 30, 16), Padded("Tach", 16));
    EXPECT_EQ(TextAt(b, 46, 16), Padded("Acceleration 2", 16));
    EXPECT_EQ(TextAt(b, 30 + 7 * 16, 16), Padded("Unused 8", 16));
    EXPECT_EQ(At<double>(b, 158 + 8), 10.0);  // EuPerVolt of channel 2
    EXPECT_EQ(At<float>(b, 222), 1.0f);       // PulsesPerRev of the tach
    EXPECT_EQ(At<double>(b, 318), 5000.0);    // MaxValue of the tach
    EXPECT_EQ(At<double>(b, 318 + 8), 2.0);
    EXPECT_EQ(At<uint16_t>(b, 382), 3);
    EXPECT_EQ(TextAt(b, 384, 3), "RPM");
    // "RPM" fills 384 to 386 and the next count 387 and 388, so this label starts at 389.
    EXPECT_EQ(TextAt(b, 389, 3), "g's");
    EXPECT_EQ(TextAt(b, 394, 4), "none");
    EXPECT_EQ(At<double>(b, 638 + U), 20.0);    // FullScaleVolts of the tach
    EXPECT_EQ(At<double>(b, 718 + U), -1.0);    // TriggerVolts of the tach
    EXPECT_EQ(At<int16_t>(b, 878 + U + 2), 2);  // double integration on channel 2
    EXPECT_EQ(At<int16_t>(b, 974 + U), 1);
    EXPECT_EQ(At<int32_t>(b, 976 + U), 2048);
    EXPECT_EQ(At<double>(b, 980 + U), 1000.0);
    EXPECT_EQ(At<int16_t>(b, 988 + U), 1);
    EXPECT_EQ(At<float>(b, 990 + U), 100000.0f);
    EXPECT_EQ(At<float>(b, 994 + U), 32766.0f);
    EXPECT_EQ(At<int32_t>(b, 998 + U), 100);
    EXPECT_EQ(At<float>(b, 1002 + U), 5.0f);
    EXPECT_EQ(At<float>(b, 1006 + U), 15.0f);
    // An empty text is stored as spaces over its full width, not as zeros.
    EXPECT_EQ(TextAt(b, 1010 + U, 255), std::string(255, ' '));
    EXPECT_EQ(TextAt(b, 1807 + U, 1280), std::string(1280, ' '));
    EXPECT_EQ(At<int32_t>(b, 5375 + U), 10);
    EXPECT_EQ(At<int32_t>(b, 5375 + U + 28), 10);
}

TEST(RecordLayout, CommentsAndPlaneSettingsFollowLongerUnitLabels) {
    GlobalValues g;
    g.SetDefaults();
    g.Setup.Channels.Units[1] = "microns";  // 4 characters more than "g's"
    g.Setup.Analyzer.CommentInitials[1].Assign("JB");
    g.Setup.Analyzer.CommentText[4].Assign("Balanced fan 3");
    g.Setup.Analyzer.CommentDate[2] = 45001.25;
    g.Setup.Analyzer.InputModule = 1;
    g.Setup.Planes.LocationMode[7] = 1;
    g.Setup.Planes.StartAngle[1] = 22.5f;
    const std::vector<uint8_t> b = EncodeProjectSetup(g.Setup);
    // Now 16 + 3 + 7 + 24 = 50: the longer label moves what lies behind it by 4 bytes.
    const int U = 16 + 3 + 7 + 6 * 4;
    ASSERT_EQ(b.size(), 5471u + U);
    // Entry 1 of five initials of 3 characters; they end at 1280, where five comments of 91 begin,
    // and the dates follow at 1735.
    EXPECT_EQ(TextAt(b, 1265 + U + 3, 3), "JB ");
    EXPECT_EQ(TextAt(b, 1280 + U + 4 * 91, 91), Padded("Balanced fan 3", 91));
    EXPECT_EQ(At<double>(b, 1735 + U + 16), 45001.25);
    EXPECT_EQ(At<int32_t>(b, 1775 + U), 1);
    EXPECT_EQ(At<int16_t>(b, 5327 + U + 14), 1);
    EXPECT_EQ(At<float>(b, 5343 + U + 4), 22.5f);
}

TEST(RecordLayout, RunLogSitsAtItsOffsets) {
    RunLog log;
    // The fourth value, the save time, has no place in this record: the current run follows the
    // three 2-byte numbers at offset 6.
    log.Stamp = {4, 0, 0, 0};
    log.CurrentRun = 3;
    log.ResponseCount = 2;
    log.PlaneCount = 2;
    log.RunHeaders[3].AcquiredAt = 45000.75;
    log.RunHeaders[3].Speed = 1800.0f;
    log.RunHeaders[15].LastBlockNumber = 77;
    log.Runs[3].Speed = 1799.5f;
    log.Runs[3].Amp1x[1] = 0.5f;
    log.Runs[3].Phase1x[1] = 45.0f;
    log.Runs[3].Phase1xMeasured[7] = 12.0f;
    log.Planes[1].KeepTrialWeights = kTrue;
    log.Planes[1].WeightMag[2] = 4.5f;
    log.Planes[7].WeightAngle[9] = 270.0f;
    const std::vector<uint8_t> b = EncodeRunLog(log);
    ASSERT_EQ(b.size(), 11100u);
    EXPECT_EQ(At<int16_t>(b, 6), 3);
    EXPECT_EQ(At<int16_t>(b, 8), 2);
    EXPECT_EQ(At<int16_t>(b, 10), 2);
    // After 12 leading bytes come 16 headers of 76, up to 1228, then 16 runs of 548, up to 9996,
    // where the planes begin.
    EXPECT_EQ(At<double>(b, 12 + 3 * 76), 45000.75);
    EXPECT_EQ(At<float>(b, 12 + 3 * 76 + 12), 1800.0f);
    EXPECT_EQ(At<int32_t>(b, 12 + 15 * 76 + 40), 77);
    EXPECT_EQ(At<float>(b, 1228 + 3 * 548), 1799.5f);
    EXPECT_EQ(At<float>(b, 1228 + 3 * 548 + 4 + 4), 0.5f);
    EXPECT_EQ(At<float>(b, 1228 + 3 * 548 + 4 + 32 + 4), 45.0f);
    // Within a run the 4-byte speed is followed by arrays of eight floats, 32 bytes each; this is
    // channel 8 in the seventh.
    EXPECT_EQ(At<float>(b, 1228 + 3 * 548 + 4 + 6 * 32 + 28), 12.0f);
    EXPECT_EQ(At<int16_t>(b, 9996 + 122), -1);
    EXPECT_EQ(At<float>(b, 9996 + 122 + 2 + 8), 4.5f);
    // A plane takes 122 bytes: a 2-byte flag, then arrays of ten floats, 40 bytes each, magnitudes
    // before angles.
    EXPECT_EQ(At<float>(b, 9996 + 7 * 122 + 2 + 40 + 36), 270.0f);
}

TEST(RecordLayout, DefaultWindowLayoutSitsAtItsOffsets) {
    WindowLayout layout = DefaultWindowLayout();
    layout.LastProjectPath.Assign("C:/jobs/fan");
    const std::vector<uint8_t> b = EncodeWindowLayout(layout);
    ASSERT_EQ(b.size(), 807u);
    const std::vector<std::pair<std::size_t, int32_t>> int16s = {
        {14, 1}, {18, 1}, {20, 0}, {22, 0}, {24, 1}, {38, 1}, {40, 2}, {54, 2}, {328, 1}, {342, 1}};
    // Both lists hold int32_t values; the type given to At decides how many bytes are read. A
    // mismatch prints its offset.
    for (auto [offset, value] : int16s) EXPECT_EQ(At<int16_t>(b, offset), value) << offset;
    const std::vector<std::pair<std::size_t, int32_t>> int32s = {
        {56, 6500},  {88, 3800},  {120, 0},    {152, 2600}, {180, 2600}, {264, 0},    {296, 0},
        {344, 6500}, {376, 5000}, {408, 0},    {440, 6400}, {468, 6400}, {472, 3100}, {476, 6100},
        {480, 315},  {484, 315},  {488, 3100}, {492, 6100}, {496, 630},  {500, 630},  {504, 0}};
    for (auto [offset, value] : int32s) EXPECT_EQ(At<int32_t>(b, offset), value) << offset;
    EXPECT_EQ(TextAt(b, 552, 11), "C:/jobs/fan");
}

TEST(RecordLayout, SettingsHoldFiveRecentPathsAfterTheirStamp) {
    AppSettings settings;
    settings.Stamp = {4, 0, 0, 45000.0};
    settings.RecentProjects[0].Assign("/data/pump");
    settings.RecentProjects[4].Assign("/data/fan");
    const std::vector<uint8_t> b = EncodeAppSettings(settings);
    // 142 + 5 * 255 = 1417: the paths run to the end of the record.
    ASSERT_EQ(b.size(), 1417u);
    EXPECT_EQ(At<double>(b, 6), 45000.0);
    EXPECT_EQ(TextAt(b, 142, 255), Padded("/data/pump", 255));
    EXPECT_EQ(TextAt(b, 142 + 4 * 255, 9), "/data/fan");
}

TEST(RecordLayout, EveryRecordReadsBackAsWritten) {
    GlobalValues g;
    g.SetDefaults();
    g.Setup.Stamp = {4, 0, 0, 45000.5};
    g.Setup.Channels.Units[2] = "\xB5m";  // micro sign in the code page
    g.Setup.Channels.ChannelName[2].Assign("Probe X é");
    g.Setup.ReservedBlock[17] = 9;  // bytes nobody uses still survive a round trip
    g.Log.ResponseCount = 3;
    // Kept below the response count, since decoding refuses a plane count beyond it.
    g.Log.PlaneCount = 2;
    g.Log.CurrentRun = 15;
    g.Log.Runs[15].MeanVolts[4] = -8.25f;
    g.Layout.Colours = {1, 2, 3};

    ProjectSetup setup;
    RunLog log;
    WindowLayout layout;
    ASSERT_EQ(DecodeProjectSetup(EncodeProjectSetup(g.Setup), setup), "");
    ASSERT_EQ(DecodeRunLog(EncodeRunLog(g.Log), log), "");
    ASSERT_EQ(DecodeWindowLayout(EncodeWindowLayout(g.Layout), layout), "");
    EXPECT_EQ(setup, g.Setup);
    EXPECT_EQ(log.Runs, g.Log.Runs);
    EXPECT_EQ(log.CurrentRun, 15);
    EXPECT_EQ(layout, g.Layout);
    EXPECT_EQ(setup.Channels.ChannelName[2].Trimmed(), "Probe X é");
}

}  // namespace
}  // namespace veltrim
