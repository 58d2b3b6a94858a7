// What a run records of the analyzer that took it, in the words the printed report uses, and the
// stamp that ties the record to its run.

#include "core/run_record.h"

#include <gtest/gtest.h>

namespace veltrim {
namespace {

TEST(RunRecord, EachAnalyzerIsNamedInTheReportsWords) {
    const struct {
        std::optional<RunAnalyzer> analyzer;
        const char* text;
    } cases[] = {
        {RunAnalyzer{RunAnalyzerKind::Simulated, "", 0}, "Simulated rotor"},
        {RunAnalyzer{RunAnalyzerKind::Hardware, "", 0}, "Tavrix analyzer"},
        {RunAnalyzer{RunAnalyzerKind::Sound, "hw:1,0", 44100}, "Sound device hw:1,0 at 44100 Hz"},
        {RunAnalyzer{RunAnalyzerKind::Sound, "default", 0}, "Sound device default"},
        {RunAnalyzer{RunAnalyzerKind::Recording, "/data/site/fan 7.flac", 0},
         "Recording fan 7.flac"},
        {RunAnalyzer{RunAnalyzerKind::Recording, "blocks.raw", 0}, "Recording blocks.raw"},
        {std::nullopt, "not recorded"},
    };
    for (const auto& c : cases) EXPECT_EQ(RunAnalyzerText(c.analyzer), c.text);
}

// A record is its run's when the stamps agree to the millisecond and the block; a run never
// acquired has no stamp, so only a record without one (an older file's) may be its.
TEST(RunRecord, TheStampTiesARecordToItsRun) {
    RunHeader header;
    header.AcquiredAt = 46391.5;
    header.Milliseconds = 512;
    header.LastBlockNumber = 40;
    const RunAnalyzer sound{RunAnalyzerKind::Sound, "hw:1", 48000};
    const RunRecord record{RunStamp{46391.5, 512, 40}, sound};
    EXPECT_TRUE(record.MayBelongTo(header));
    EXPECT_EQ(record.AnalyzerOf(header), sound);

    RunHeader later = header;
    later.Milliseconds = 513;
    RunHeader otherBlock = header;
    otherBlock.LastBlockNumber = 41;
    RunHeader cleared = header;
    cleared.AcquiredAt = 0;
    for (const RunHeader& other : {later, otherBlock, cleared}) {
        EXPECT_FALSE(record.MayBelongTo(other));
        EXPECT_FALSE(record.AnalyzerOf(other));
    }
    EXPECT_FALSE(StampOf(cleared));

    const RunRecord older{std::nullopt, std::nullopt};
    EXPECT_TRUE(older.MayBelongTo(header));
    EXPECT_TRUE(older.MayBelongTo(cleared));
    EXPECT_FALSE(older.AnalyzerOf(header));
}

}  // namespace
}  // namespace veltrim
