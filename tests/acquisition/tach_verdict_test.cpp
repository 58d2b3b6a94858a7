// What a block's tach says of itself: a tach that crosses no level names the level, the channel
// and where the signal lay; turns whose length jumps mark an unsteady tach; and the trigger a
// record's own pulses call for. The blocks are square pulses whose figures are worked out by
// hand: 8 samples of 5.00 V every 256 samples on a -0.10 V baseline, so that about its mean
// (-0.1 + 8 x 8 x 5.1 / 2048 = 0.059375 V) the record spans -0.159375 to 4.940625 V.

#include "acquisition/tach_verdict.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "acquisition/block_processor.h"

namespace veltrim {
namespace {

constexpr int32_t kN = 2048;

std::vector<float> SquarePulses(const std::vector<int>& starts, float base, float top) {
    std::vector<float> x(kN, base);
    for (int s : starts) {
        for (int k = s; k < s + 8 && k < kN; ++k) x[std::size_t(k)] = top;
    }
    return x;
}

std::vector<int> EveryTurn(int first, int period) {
    std::vector<int> starts;
    for (int s = first; s < kN; s += period) starts.push_back(s);
    return starts;
}

TEST(TachVerdictText, NamesTheLevelTheChannelAndTheSignalsSpan) {
    TachVerdict v;
    v.channel = 1;
    v.level = -1;
    v.low = -0.1;
    v.high = 5.0;
    v.crossed = false;
    EXPECT_EQ(SilentTachText(v),
              "No tach pulse crossed -1.000 V on channel 1 (the signal spans "
              "-0.10 to 5.00 V)");
    // A span that rounds to nothing reads as 0, never as -0.
    v = {3, 0.25, -0.001, 0.004, false, 0};
    EXPECT_EQ(SilentTachText(v),
              "No tach pulse crossed 0.250 V on channel 3 (the signal spans 0.00 to 0.00 V)");
    v.turnJump = 0.125;
    EXPECT_EQ(UnsteadyTachText(v),
              "Unsteady tach on channel 3: a turn 12.5 % longer or shorter than the one before");
}

TEST(TurnJump, ComparesEachTurnWithTheTurnBeforeItOnTheSameMark) {
    struct Case {
        const char* what;
        std::vector<double> crossings;
        int pulsesPerTurn;
        double jump;
    };
    const Case cases[] = {
        {"steady", {10, 110, 210, 310, 410}, 1, 0.0},
        {"one turn 20 % long, the next back", {0, 100, 220, 320}, 1, 0.2},
        // 120 after 100 is 0.2; 100 after 120 is 20 / 120.
        {"a turn 4 % long is no jump", {0, 100, 204, 304}, 1, 0.04},
        // Two uneven marks a turn: the turns are 100 each, whatever the marks' spacing.
        {"uneven marks, steady turns", {0, 30, 100, 130, 200, 230}, 2, 0.0},
        {"two marks, one turn 10 % long", {0, 30, 100, 130, 210, 240}, 2, 0.1},
        {"fewer than two turns", {0, 100}, 1, 0.0},
        {"no pulses per turn", {0, 100, 300}, 0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(LargestTurnJump(c.crossings, c.pulsesPerTurn), c.jump, 1e-12) << c.what;
    }
    EXPECT_FALSE((TachVerdict{1, 0, 0, 0, true, kUnsteadyTurnJump}).Unsteady());
    EXPECT_TRUE((TachVerdict{1, 0, 0, 0, true, 0.051}).Unsteady());
}

TEST(TriggerFromSignal, TakesTheMiddleOfTheSwingAndTheLeadingEdgesSlope) {
    // Rising pulses: about the mean the middle of -0.159375 .. 4.940625 is 2.390625 V.
    const std::vector<float> rising = SquarePulses(EveryTurn(100, 256), -0.1f, 5.0f);
    std::optional<TriggerSetting> s = TriggerFromSignal(rising, 1.0);
    ASSERT_TRUE(s);
    EXPECT_NEAR(s->level, 2.390625, 1e-5);
    EXPECT_EQ(s->slope, 1);
    // Falling pulses, the same turned over; and in engineering units of 2 per volt.
    const std::vector<float> falling = SquarePulses(EveryTurn(100, 256), 0.1f, -5.0f);
    s = TriggerFromSignal(falling, 2.0);
    ASSERT_TRUE(s);
    EXPECT_NEAR(s->level, -2 * 2.390625, 1e-5);
    EXPECT_EQ(s->slope, 0);
    // A flat record has no swing to set a level in.
    EXPECT_FALSE(TriggerFromSignal(std::vector<float>(kN, 0.3f), 1.0));
}

class TachOfABlock : public ::testing::Test {
  protected:
    void SetUp() override {
        g.SetDefaults();  // tach on channel 1 at -1 V, negative-going; 2048 samples at 1000 Hz
        g.TachChannel = 1;
        g.Log.CurrentRun = 3;
        g.Acq.WritesRun = true;
        g.Acq.AvgSlot = 1;
        g.Acq.AvgCount = 1;
        processor.Start();
    }
    void Process(const std::vector<float>& tach, int slot = 1, int count = 1) {
        std::vector<float> block(std::size_t(kN) * kChannels, 0.0f);
        std::copy(tach.begin(), tach.end(), block.begin());
        g.Acq.AvgSlot = slot;
        g.Acq.AvgCount = count;
        processor.ProcessBlock(block);
    }
    void Trigger(double level, int16_t slope) {
        g.Setup.Channels.TriggerVolts[0] = level;
        g.Setup.Channels.TriggerSlope[0] = slope;
    }

    GlobalValues g;
    BlockProcessor processor{g};
};

TEST_F(TachOfABlock, ATachThatCrossesNoLevelIsSaidWithItsLevelAndSpan) {
    const std::vector<float> rising = SquarePulses(EveryTurn(100, 256), -0.1f, 5.0f);
    struct Case {
        const char* what;
        std::vector<float> tach;
        double level;
        int16_t slope;
        std::string text;
    };
    const Case cases[] = {
        {"the default negative level on rising pulses", rising, -1.0, 0,
         "No tach pulse crossed -1.000 V on channel 1 (the signal spans -0.16 to 4.94 V)"},
        {"a level above the pulses", rising, 6.0, 1,
         "No tach pulse crossed 6.000 V on channel 1 (the signal spans -0.16 to 4.94 V)"},
        {"a silent tach", std::vector<float>(kN, 0.0f), -1.0, 0,
         "No tach pulse crossed -1.000 V on channel 1 (the signal spans 0.00 to 0.00 V)"},
    };
    for (const Case& c : cases) {
        Trigger(c.level, c.slope);
        Process(c.tach);
        EXPECT_EQ(processor.SilentTach(), c.text) << c.what;
        EXPECT_EQ(g.Log.Runs[3].Speed, 0) << c.what;
        ASSERT_TRUE(processor.SilentTachInRun()) << c.what;
        EXPECT_EQ(SilentTachText(*processor.SilentTachInRun()), c.text) << c.what;
    }
    // The level set to meet the pulses: 2560 x 60 / 256 = 600 rpm, and nothing to say.
    Trigger(2.5, 1);
    Process(rising);
    EXPECT_NEAR(g.Log.Runs[3].Speed, 600, 1e-3);
    EXPECT_EQ(processor.SilentTach(), "");
    EXPECT_EQ(processor.UnsteadyTach(), "");
    EXPECT_FALSE(processor.SilentTachInRun());
    EXPECT_FALSE(processor.UnsteadyTachInRun());
}

TEST_F(TachOfABlock, ASilentBlockInTheAverageIsTheRunsUntilItLeavesTheRing) {
    const std::vector<float> rising = SquarePulses(EveryTurn(100, 256), -0.1f, 5.0f);
    Trigger(2.5, 1);
    Process(rising, 1, 1);
    Process(std::vector<float>(kN, 0.0f), 2, 2);  // the second of two blocks is silent
    EXPECT_NE(processor.SilentTach(), "");
    ASSERT_TRUE(processor.SilentTachInRun());
    Process(rising, 1, 2);  // slot 1 again: the silent block is still averaged
    EXPECT_EQ(processor.SilentTach(), "");
    EXPECT_TRUE(processor.SilentTachInRun());
    Process(rising, 2, 2);  // and now it has gone
    EXPECT_FALSE(processor.SilentTachInRun());
}

TEST_F(TachOfABlock, ATurnThatJumpsMarksTheTachUnsteady) {
    Trigger(2.5, 1);
    // Four turns of 256 samples, one of 307 (19.9 % longer), three of 256 (16.6 % shorter).
    Process(SquarePulses({100, 356, 612, 868, 1175, 1431, 1687, 1943}, -0.1f, 5.0f));
    EXPECT_EQ(processor.SilentTach(), "");
    EXPECT_EQ(processor.UnsteadyTach(),
              "Unsteady tach on channel 1: a turn 19.9 % longer or shorter than the one before");
    ASSERT_TRUE(processor.UnsteadyTachInRun());
    EXPECT_NEAR(processor.UnsteadyTachInRun()->turnJump, 51.0 / 256, 1e-9);
    // A speed that drifts a turn 2 % longer each time is steady for the tach.
    Process(SquarePulses({100, 356, 617, 883, 1154, 1430}, -0.1f, 5.0f));
    EXPECT_EQ(processor.UnsteadyTach(), "");
    EXPECT_FALSE(processor.UnsteadyTachInRun());
}

}  // namespace
}  // namespace veltrim
