#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "acquisition/analyzer_driver.h"
#include "acquisition/block_processing.h"
#include "acquisition/block_recorder.h"
#include "core/dates.h"
#include "core/global_values.h"
#include "core/messages.h"

namespace veltrim {

enum class PauseColour { White, Green, Red };

// What acquisition shows: the status text, the switch, the pause button's colour, the busy
// pointer, the 500 ms start timer and the commands that must wait while the analyzer runs.
class AcquisitionView {
  public:
    virtual ~AcquisitionView() = default;
    virtual void SetStatus(const std::string& text) = 0;
    virtual void SetSwitch(bool on) = 0;
    virtual void SetPauseColour(PauseColour colour) = 0;
    // The one-shot start timer (500 ms) that calls StartTimerFired.
    virtual void EnableStartTimer(bool enabled) = 0;
    // The configuration and project commands that must wait while the analyzer runs.
    virtual void EnableProjectCommands(bool enabled) = 0;
    virtual void SetBusyCursor(bool busy) = 0;
};

// The balance steps as acquisition sees them: switching and a completed average change which
// step commands the operator may use.
class AcquisitionSteps {
  public:
    virtual ~AcquisitionSteps() = default;
    virtual void UpdateStepControls() = 0;
    virtual bool NextStepButtonEnabled() const = 0;
    // Acquisition was switched on or continued: blocks are about to reach the current run.
    virtual void AcquisitionStarting() {}
};

// Acquisition as the balance steps see it: writing a run pauses it.
class AcquisitionPause {
  public:
    virtual ~AcquisitionPause() = default;
    virtual void PauseContinue() = 0;
};

// The acquisition cycle: the switch, the start timer, initialising, starting, reading and
// stopping the analyzer. It runs as a state machine on the one thread: each Step does at most one
// driver call, or reads and processes one block, and returns, so the windows and the display
// timer run between steps where the operator expects them to. One cycle runs at a time.
class AcquisitionCycle : public AcquisitionPause {
  public:
    AcquisitionCycle(GlobalValues& globals, AnalyzerDriver& driver, BlockProcessing& processing,
                     AcquisitionView& view, MessageSink& messages, const Clock& clock);

    // The balance steps that switching and completed averages update; the steps pause the cycle
    // in turn, so they are joined once both exist. Until then there are no steps to update.
    void JoinSteps(AcquisitionSteps& steps) { steps_ = &steps; }

    void SwitchClicked();    // the switch, F5 and the menu item
    void StartTimerFired();  // the start timer, 500 ms after switching on
    void PauseContinue() override;

    // Advances the cycle by one step; false once no cycle is running and none is waiting.
    bool Step();
    bool Busy() const { return phase_ != Phase::Idle || startPending_; }

    // Every new block read from now on also goes to `sink` (Record to File); null stops that. A
    // sink that fails is told once and dropped; acquisition goes on.
    void RecordTo(BlockSink* sink) { sink_ = sink; }
    // Another analyzer from the next start; only while no cycle runs or waits (false else).
    bool UseDriver(AnalyzerDriver& driver);
    // What the analyzer in use is, asked with every block so that each run records the analyzer
    // that took it (a sound device's rate is known once it is open). Without, none is recorded.
    void DescribeAnalyzerWith(std::function<std::optional<RunAnalyzer>()> describe) {
        describeAnalyzer_ = std::move(describe);
    }
    BlockSink* Recording() const { return sink_; }

    int32_t DriverStatus() const { return driverStatus_; }
    int32_t LastBlockNo() const { return lastBlockNo_; }
    std::span<const float> BlockBuffer() const { return block_; }

  private:
    enum class Phase {
        Idle,
        Begin,
        InitStatus,
        InitCall,
        SetFrequency,
        SetBlockSize,
        FullScaleStatus,
        SetChannel,
        TriggerStatus,
        SetTrigger,
        Started,
        StartAnalyzer,
        StartupFirstPoll,
        StartupPoll,
        StartupRead,
        FinalPoll,
        Running,
        StopPoll,
        StopCommand,
        Release,
    };

    void BeginCycle();
    void StepInitialisation();
    void StepStart();
    void StepStop();
    // The analyzer's own reason when it gave one, else the Tavrix's three lines.
    void InitFailed(const std::string& reason = {});
    void TriggerFailed();
    void Abort(const std::string& reason);
    void ReadBlock();
    void RecordBlock();
    void StampRun();
    void Finish();
    void SwitchOff();

    GlobalValues& g_;
    AnalyzerDriver* driver_;
    BlockProcessing& processing_;
    AcquisitionView& view_;
    AcquisitionSteps* steps_ = nullptr;
    MessageSink& messages_;
    const Clock& clock_;

    Phase phase_ = Phase::Idle;
    bool startPending_ = false;
    int channel_ = 0;
    int32_t driverStatus_ = 0;
    int32_t lastBlockNo_ = 0;
    int32_t lastRecordedNo_ = 0;
    BlockSink* sink_ = nullptr;
    std::function<std::optional<RunAnalyzer>()> describeAnalyzer_;
    int32_t runWord_ = 0;
    DriverBuffers buffers_;
    std::vector<float> block_;
};

}  // namespace veltrim
