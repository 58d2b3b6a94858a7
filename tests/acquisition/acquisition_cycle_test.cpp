// The acquisition cycle against a scripted driver: order of calls, status texts, failures,
// pause and continue, switching off early, and one cycle at a time.

#include "acquisition/acquisition_cycle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "acquisition/run_stamp.h"
#include "balance/vectors.h"
#include "core/test_support.h"

namespace veltrim {
namespace {

// A driver that does what the test says and writes down every call.
class ScriptedDriver : public AnalyzerDriver {
  public:
    // Both entry points share Init but log their own names, so a test can tell which one the cycle
    // chose.
    int32_t Init32() override { return Init("Init32"); }
    int32_t Init32_8ch() override { return Init("Init32_8ch"); }
    void SetFrange(double& frequency, double& ratio) override {
        Log("SetFrange " + Num(frequency) + " " + Num(ratio));
    }
    void SetBSize(int32_t& blockSize) override { Log("SetBSize " + std::to_string(blockSize)); }
    // Only the channel, full scale, gain and block size reach the log; a change in the unnamed
    // arguments would not show in a comparison of calls.
    void SetChannel(int32_t channel, double& fullScale, double gain, int32_t, int32_t, int32_t,
                    int32_t, int32_t blockSize) override {
        Log("SetChannel " + std::to_string(channel) + " " + Num(fullScale) + " " + Num(gain) + " " +
            std::to_string(blockSize));
    }
    int32_t SetTrig(int32_t, int32_t, int32_t, int32_t, int32_t blockSize) override {
        Log("SetTrig " + std::to_string(blockSize));
        return trigResult;
    }
    void StartThist(int32_t&, uint8_t&, int32_t&, std::vector<uint8_t>&, int32_t&) override {
        Log("StartThist");
    }
    int32_t ThistStatus(int32_t&, int32_t& runWord, std::array<int16_t, 16>&, std::vector<uint8_t>&,
                        std::vector<uint8_t>&) override {
        Log("ThistStatus " + std::to_string(runWord));
        // The first `startupPolls` calls answer -1 and later ones 0: with 2, the answers run -1,
        // -1, 0, 0.
        return startupPolls-- > 0 ? -1 : 0;
    }
    int32_t ThistData(int32_t&, std::span<float> block) override {
        Log("ThistData");
        if (failReads) throw DriverFault("The analyzer stopped answering.");
        // The first sample carries the block's number, which CountingProcessing reads back to tell
        // which blocks got through. The number returned stays the same until a test raises it, so
        // a repeated read looks like a block already seen.
        block[0] = float(blockNumber);
        // Channels lie one after the other, so channel 2 is spoilt at 1 * 2048 + 7 = 2055. Sample
        // 0 of channel 1, with the block's number, stays intact.
        if (poisonChannel > 0) block[std::size_t(poisonChannel - 1) * 2048 + 7] = poison;
        return blockNumber;
    }
    void CallDo32(int32_t command) override { Log("CallDo32 " + std::to_string(command)); }
    void ThistFree() override { Log("ThistFree"); }

    // Compares whole entries, so it suits calls logged without arguments, such as "ThistData"; a
    // bare "SetBSize" would count nothing.
    int Count(const std::string& call) const {
        return int(std::count(calls.begin(), calls.end(), call));
    }

    std::vector<std::string> calls;
    int32_t initResult = 0, trigResult = 0, blockNumber = 0;
    int poisonChannel = 0;  // from 1: its eighth sample becomes `poison` (blocks of 2048)
    float poison = 0;
    int startupPolls = 2;
    bool throwOnInit = false, failReads = false;

  private:
    // The call is logged before the throw, so a failed load still leaves one entry in `calls`.
    int32_t Init(const std::string& name) {
        Log(name);
        if (throwOnInit) throw DriverFault("The analyzer's library cannot be loaded.");
        return initResult;
    }
    void Log(const std::string& call) { calls.push_back(call); }
    // Cuts the six decimals of to_string to two without rounding: 2.56 gives "2.560000", the point
    // is at index 1, and the first 4 characters are "2.56".
    static std::string Num(double v) {
        return std::to_string(v).substr(0, std::to_string(v).find('.') + 3);
    }
};

// Plays both of the cycle's partners on the screen side. Status texts are kept as a history and
// step updates are counted, while the other setters keep just the last value.
class RecordingHost : public AcquisitionView, public AcquisitionSteps {
  public:
    void SetStatus(const std::string& text) override { statuses.push_back(text); }
    void SetSwitch(bool on) override { switchOn = on; }
    void SetPauseColour(PauseColour colour) override { pause = colour; }
    void EnableStartTimer(bool enabled) override { timerEnabled = enabled; }
    void EnableProjectCommands(bool enabled) override { projectCommands = enabled; }
    void SetBusyCursor(bool busy) override { busyCursor = busy; }
    void UpdateStepControls() override { ++stepUpdates; }
    bool NextStepButtonEnabled() const override { return nextStepEnabled; }

    std::vector<std::string> statuses;
    bool switchOn = false, timerEnabled = false, projectCommands = true, busyCursor = false;
    bool nextStepEnabled = false;
    PauseColour pause = PauseColour::White;
    int stepUpdates = 0;
};

// Takes a block's number from its first sample, where ScriptedDriver puts it. A fault is thrown
// before the number is stored, so a block that failed is missing from `processed`.
struct CountingProcessing : BlockProcessing {
    void Start() override { ++starts; }
    void ProcessBlock(std::span<const float> block) override {
        if (fault) std::rethrow_exception(fault);
        processed.push_back(int(block[0]));
    }
    int starts = 0;
    std::vector<int> processed;
    std::exception_ptr fault;  // thrown by every block while set
};

// Tests drive the cycle by hand: a click, the start timer, then one Step at a time. With the
// single average set here, one processed block completes the average; a test that needs more sets
// it before switching on.
class CycleTest : public ::testing::Test {
  protected:
    CycleTest() {
        g.MakeNewProject();
        g.Setup.Analyzer.Averages = 1;
        cycle.JoinSteps(host);
    }
    // The operator's switch: the display follows, then the handler runs.
    void Switch() {
        // The new position comes from AcqOn, so each call asks for the opposite of what the
        // acquisition itself holds, even after a failure has switched it off.
        host.switchOn = !g.Acq.AcqOn;
        cycle.SwitchClicked();
    }
    // The click arms the start timer, and firing it by hand begins the cycle. A failed ASSERT
    // leaves just this helper; the test body goes on.
    void SwitchOnAndStart() {
        Switch();
        ASSERT_TRUE(host.timerEnabled);
        cycle.StartTimerFired();
    }
    // Steps until the driver has been asked for `calls` calls in all, or the cycle ends.
    void StepUntilCalls(std::size_t calls) {
        // `calls` is a total since the driver was last replaced, not a number of further calls.
        // The bound of 200 steps keeps a cycle that never gets there from hanging the test.
        for (int i = 0; i < 200 && driver.calls.size() < calls && cycle.Busy(); ++i) cycle.Step();
    }
    void StepUntilIdle() {
        for (int i = 0; i < 200 && cycle.Busy(); ++i) cycle.Step();
        ASSERT_FALSE(cycle.Busy());
    }
    // Steps until the cycle reads blocks; from then on each step reads one.
    void StepUntilReading() {
        // The loop ends after the first read, which returns block 0 from a fresh driver. That
        // block is not processed, so the numbers in `processed` begin at 1.
        for (int i = 0; i < 200 && driver.Count("ThistData") == 0; ++i) cycle.Step();
    }
    // Needs a cycle that is already reading, since its single step must be the one that reads the
    // raised number.
    void NewBlock() {
        ++driver.blockNumber;
        cycle.Step();
    }

    GlobalValues g;
    ScriptedDriver driver;
    CountingProcessing processing;
    RecordingHost host;
    test::RecordingMessages messages;
    test::FixedClock clock;
    // Declared last, so it is built after the objects it is given and destroyed before them. Tests
    // assign a fresh ScriptedDriver to `driver` in place, which leaves the cycle working with the
    // same object.
    AcquisitionCycle cycle{g, driver, processing, host, messages, clock};
};

TEST_F(CycleTest, AWholeCycleCallsTheDriverInOrderAndSaysWhatItDoes) {
    SwitchOnAndStart();
    EXPECT_EQ(host.pause, PauseColour::Green);
    EXPECT_FALSE(host.projectCommands);
    StepUntilReading();
    NewBlock();
    cycle.Step();  // the same block again: read, not processed
    Switch();
    EXPECT_EQ(host.pause, PauseColour::White);
    StepUntilIdle();

    std::vector<std::string> expected = {"Init32_8ch", "SetFrange 1000.00 2.56", "SetBSize 2048"};
    // All eight channels are set in turn, including those whose full scale is 0.00.
    for (int ch = 1; ch <= 8; ++ch) {
        expected.push_back("SetChannel " + std::to_string(ch) +
                           (ch == 1   ? " 20.00"
                            : ch == 2 ? " 2.00"
                                      : " 0.00") +
                           " 1.00 2048");
    }
    // Two polls answer -1 and two answer 0 before reading begins. The three reads return block 0,
    // block 1 and block 1 again. Switching off then polls with -1 as the run word, sends CallDo32
    // and releases the analyzer last.
    for (const char* call : {"SetTrig 2048", "StartThist", "ThistStatus 0", "ThistStatus 0",
                             "ThistStatus 0", "ThistStatus 0", "ThistData", "ThistData",
                             "ThistData", "ThistStatus -1", "CallDo32 -1", "ThistFree"}) {
        expected.push_back(call);
    }
    EXPECT_EQ(driver.calls, expected);
    // One text stands for all eight SetChannel calls. The history keeps repeats, so "Analyzer Off"
    // has to come exactly twice.
    EXPECT_EQ(host.statuses,
              (std::vector<std::string>{
                  "Initializing the Analyzer", "Setting the Analysis Frequency:  1000",
                  "Setting the Blocksize:  2048", "Setting the Full Scale Voltage ",
                  "Setting the Trigger Voltage ", "Acquisition OK", "Average  1 /  1",
                  "Analyzer Off", "Analyzer Off"}));
    EXPECT_EQ(processing.starts, 1);
    EXPECT_EQ(processing.processed, std::vector<int>{1});
    EXPECT_FALSE(host.busyCursor);
    EXPECT_TRUE(host.projectCommands);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(CycleTest, TheSixteenChannelModuleIsInitialisedWithInit32) {
    g.Setup.Analyzer.InputModule = 1;
    SwitchOnAndStart();
    // The choice shows in the very first driver call, so stepping stops there. Without the setting
    // above, a new project goes through Init32_8ch.
    StepUntilCalls(1);
    EXPECT_EQ(driver.calls.front(), "Init32");
}

TEST_F(CycleTest, AFailedInitialisationIsReportedOnceAndReturnsToOff) {
    for (bool thrown : {false, true}) {
        SCOPED_TRACE(thrown ? "library missing" : "analyzer not ready");
        driver = ScriptedDriver();
        driver.initResult = -3;
        // In the second round the throw comes before -3 could be returned. Both failures must look
        // the same to the operator, and the second round also shows that the cycle can be started
        // again after the first.
        driver.throwOnInit = thrown;
        messages.texts.clear();
        SwitchOnAndStart();
        StepUntilIdle();
        EXPECT_EQ(messages.texts,
                  std::vector<std::string>{"Unable to Initialize Tavrix.\n Verify Power and "
                                           "Data Connection.\n You may need to reboot."});
        // After a failed initialisation nothing is configured, and ThistFree is not called either.
        EXPECT_EQ(driver.calls.size(), 1u);
        EXPECT_FALSE(g.Acq.AcqOn);
        EXPECT_FALSE(host.switchOn);
        EXPECT_FALSE(host.timerEnabled);
        EXPECT_TRUE(host.projectCommands);
        EXPECT_FALSE(host.busyCursor);
        EXPECT_EQ(host.statuses.back(), "Analyzer Off");
        // The driver's own -3 is not passed on; both kinds of failure read as -1.
        EXPECT_EQ(cycle.DriverStatus(), -1);
    }
}

TEST_F(CycleTest, ATriggerThatCannotBeSetReturnsToOffWithoutABox) {
    driver.trigResult = 5;
    SwitchOnAndStart();
    StepUntilIdle();
    EXPECT_TRUE(messages.texts.empty());
    // The history was never started, so neither StartThist nor ThistFree follows. The status line
    // keeps the reason instead of ending on "Analyzer Off", as there is no box to tell it.
    EXPECT_EQ(driver.calls.back(), "SetTrig 2048");
    EXPECT_FALSE(g.Acq.AcqOn);
    EXPECT_FALSE(host.switchOn);
    EXPECT_FALSE(host.timerEnabled);
    EXPECT_TRUE(host.projectCommands);
    EXPECT_EQ(host.pause, PauseColour::White);
    EXPECT_EQ(host.statuses.back(), "Unable to Set the Trigger Voltage");
}

TEST_F(CycleTest, PausingKeepsTheAverageGoing) {
    g.Setup.Analyzer.Averages = 3;
    SwitchOnAndStart();
    StepUntilReading();
    NewBlock();
    NewBlock();
    EXPECT_EQ(g.Acq.AvgCount, 2);
    cycle.PauseContinue();
    EXPECT_EQ(host.pause, PauseColour::Red);
    NewBlock();  // read while paused, not processed
    // The driver is at block 3 by now, but a block read during the pause does not become the last
    // block number.
    EXPECT_EQ(cycle.LastBlockNo(), 2);
    cycle.PauseContinue();
    EXPECT_EQ(host.pause, PauseColour::Green);
    NewBlock();
    EXPECT_EQ(g.Acq.AvgSlot, 3);
    EXPECT_EQ(g.Acq.AvgCount, 3);
    NewBlock();  // the ring wraps; the count stays at the number of averages
    EXPECT_EQ(g.Acq.AvgSlot, 1);
    EXPECT_EQ(g.Acq.AvgCount, 3);
    // Block 3 fell in the pause and is left out for good; the average resumed with block 4 in slot
    // 3.
    EXPECT_EQ(processing.processed, (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(host.statuses.back(), "Average  3 /  3");
}

TEST_F(CycleTest, EachProcessedBlockIsStampedIntoTheCurrentRun) {
    g.Log.CurrentRun = 2;
    g.Setup.Analyzer.AnalysisFrequency = 1000.4;
    // These values are planted by hand because CountingProcessing writes nothing into the run.
    // What remains of them after the stop tells the kept readings from the cleared working arrays.
    g.Log.Runs[2].Amp1x[1] = 0.5f;
    g.Log.Runs[2].Amp1xMeasured[1] = 0.5f;
    g.Log.Runs[2].BlockOverall[1] = 0.7f;
    SwitchOnAndStart();
    StepUntilReading();
    driver.blockNumber = 41;
    NewBlock();
    const RunHeader& header = g.Log.RunHeaders[2];
    EXPECT_EQ(header.AcquiredAt, clock.now);
    EXPECT_EQ(header.Milliseconds, 250);
    EXPECT_EQ(header.AnalysisFreqAtRun, 1000);
    EXPECT_EQ(header.LastBlockNumber, 42);
    EXPECT_TRUE(g.Acq.NewData);
    EXPECT_EQ(host.stepUpdates, 2);  // switching on, then the complete average
    Switch();
    StepUntilIdle();
    // After the stop the run keeps its readings but not the live working arrays.
    EXPECT_EQ(g.Log.Runs[2].Amp1x[1], 0.5f);
    EXPECT_EQ(g.Log.Runs[2].Amp1xMeasured[1], 0.0f);
    EXPECT_EQ(g.Log.Runs[2].BlockOverall[1], 0.0f);
}

TEST_F(CycleTest, AFrequencyNoWholeNumberHoldsIsStampedAsZero) {
    // An int32_t spans -2147483648 to 2147483647, so 1e308 and -3e9 are stamped as zero just like
    // nan and the infinities. The nan case follows 20000, so its zero must have replaced a real
    // value.
    const std::pair<double, int32_t> cases[] = {
        {1000.5, 1000},  // halves to even, as the analysis frequency is rounded everywhere
        {20000, 20000}, {std::nan(""), 0}, {INFINITY, 0}, {-INFINITY, 0}, {1e308, 0}, {-3e9, 0},
    };
    for (const auto& [frequency, stamped] : cases) {
        g.Setup.Analyzer.AnalysisFrequency = frequency;
        StampRunHeader(g, clock, 7);
        EXPECT_EQ(g.Log.RunHeaders[0].AnalysisFreqAtRun, stamped) << frequency;
    }
}

TEST_F(CycleTest, AProcessingFaultIsShownOnceAndReturnsToOff) {
    // An ArithmeticFault is shown with its number in front of the text, leading space included;
    // another exception is shown by its text alone.
    const std::pair<std::exception_ptr, std::string> faults[] = {
        {std::make_exception_ptr(ArithmeticFault(6, "Overflow")), " 6 Overflow"},
        {std::make_exception_ptr(std::runtime_error("FFTW could not plan the block size")),
         "FFTW could not plan the block size"},
    };
    for (const auto& [fault, text] : faults) {
        SCOPED_TRACE(text);
        driver = ScriptedDriver();
        messages.texts.clear();
        processing.fault = nullptr;
        SwitchOnAndStart();
        StepUntilReading();
        // Set only once the cycle is reading, so startup runs normally and the fault comes from
        // block 1.
        processing.fault = fault;
        NewBlock();
        EXPECT_FALSE(cycle.Busy());
        EXPECT_EQ(messages.texts, std::vector<std::string>{text});
        EXPECT_FALSE(g.Acq.AcqOn);
        EXPECT_FALSE(host.switchOn);
        EXPECT_FALSE(host.timerEnabled);
        EXPECT_TRUE(host.projectCommands);
        EXPECT_FALSE(host.busyCursor);
        EXPECT_EQ(host.statuses.back(), "Analyzer Off");
        EXPECT_EQ(driver.calls.back(), "ThistFree");
    }
    // The analyzer was released, so the next switch-on starts afresh.
    driver = ScriptedDriver();
    processing.fault = nullptr;
    SwitchOnAndStart();
    StepUntilReading();
    NewBlock();
    // Two starts come from the loop and one from here. The faulted blocks were never stored, so
    // the single entry is this cycle's block 1.
    EXPECT_EQ(processing.starts, 3);
    EXPECT_EQ(processing.processed.size(), 1u);
    EXPECT_TRUE(g.Acq.AcqOn);
}

// A block with a sample no analyzer measures never reaches the run: acquisition stops with the
// words the command line uses for a file's block. A channel not in use is not looked at.
TEST_F(CycleTest, ABlockWithASampleThatIsNotAFiniteNumberStopsAcquisitionNamingIt) {
    struct Case {
        int channel;
        float value;
        bool refused;
    };
    // Channels 1 and 2 are in use and refuse nan and both infinities; channel 5 is not, so the
    // same nan passes.
    for (const Case& c : {Case{1, NAN, true}, Case{2, INFINITY, true}, Case{2, -INFINITY, true},
                          Case{5, NAN, false}}) {
        SCOPED_TRACE(c.channel);
        driver = ScriptedDriver();
        messages.texts.clear();
        processing.processed.clear();
        SwitchOnAndStart();
        StepUntilReading();
        NewBlock();  // a sound block first
        driver.poisonChannel = c.channel;
        driver.poison = c.value;
        NewBlock();
        if (c.refused) {
            EXPECT_EQ(messages.texts,
                      std::vector<std::string>{"Block 2 of the analyzer is refused: channel " +
                                               std::to_string(c.channel) +
                                               " holds a sample that is not a finite number."});
            // Block 1 went through before the bad one. Its number recurs in every round because a
            // fresh driver counts from 0, so a new start must not take it for a block already
            // seen.
            EXPECT_EQ(processing.processed, std::vector<int>{1});
            EXPECT_FALSE(cycle.Busy());
            EXPECT_FALSE(g.Acq.AcqOn);
            EXPECT_EQ(host.statuses.back(), "Analyzer Off");
            EXPECT_EQ(driver.calls.back(), "ThistFree");
        } else {
            EXPECT_TRUE(messages.texts.empty());
            EXPECT_EQ(processing.processed, (std::vector<int>{1, 2}));
            // The accepted case leaves the cycle running, so the test has to switch it off itself.
            Switch();
            StepUntilIdle();
        }
    }
}

TEST_F(CycleTest, SwitchingOffDuringInitialisationStillStartsThenStops) {
    SwitchOnAndStart();
    // Three calls end at SetBSize, before the channels, trigger and history are set up. The cycle
    // still completes the startup, then finds the switch off and releases the analyzer without
    // reading a block.
    StepUntilCalls(3);
    Switch();
    StepUntilIdle();
    EXPECT_EQ(driver.Count("StartThist"), 1);
    EXPECT_EQ(driver.Count("ThistData"), 0);
    EXPECT_EQ(driver.calls.back(), "ThistFree");
    EXPECT_TRUE(processing.processed.empty());
}

TEST_F(CycleTest, OnlyOneCycleRunsAtATime) {
    SwitchOnAndStart();
    StepUntilReading();
    Switch();
    cycle.Step();  // the loop test sees the switch off: the cycle is stopping
    Switch();      // on again before the first cycle has returned
    // The first cycle is still busy here, so this start has to wait until that one has released
    // the analyzer.
    cycle.StartTimerFired();
    StepUntilCalls(driver.calls.size() + 4);
    const auto firstFree = std::find(driver.calls.begin(), driver.calls.end(), "ThistFree");
    ASSERT_NE(firstFree, driver.calls.end());
    // A single initialisation before the first release proves that the two cycles did not overlap;
    // the second one appears only in the full count.
    EXPECT_EQ(std::count(driver.calls.begin(), firstFree, "Init32_8ch"), 1);
    EXPECT_EQ(driver.Count("Init32_8ch"), 2);
    EXPECT_TRUE(cycle.Busy());
    EXPECT_TRUE(g.Acq.AcqOn);
}

TEST_F(CycleTest, ADriverFaultWhileRunningIsShownAndReturnsToOff) {
    SwitchOnAndStart();
    StepUntilReading();
    // The throw comes from ThistData, after the history was started. Unlike a failed
    // initialisation, this one must therefore end with ThistFree, and the driver's text is shown
    // unchanged.
    driver.failReads = true;
    NewBlock();
    EXPECT_FALSE(cycle.Busy());
    EXPECT_EQ(messages.texts, std::vector<std::string>{"The analyzer stopped answering."});
    EXPECT_FALSE(g.Acq.AcqOn);
    EXPECT_FALSE(host.switchOn);
    EXPECT_EQ(driver.calls.back(), "ThistFree");
}

}  // namespace
}  // namespace veltrim
