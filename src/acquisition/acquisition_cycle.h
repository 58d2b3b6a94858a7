#pragma once

#include <span>
#include <string>
#include <vector>

#include "acquisition/analyzer_driver.h"
#include "acquisition/block_processing.h"
#include "core/dates.h"
#include "core/global_values.h"
#include "core/messages.h"

namespace veltrim {

enum class PauseColour { White, Green, Red };

// The main window's controls that acquisition drives.
class AcquisitionHost {
  public:
    virtual ~AcquisitionHost() = default;
    virtual void SetStatus(const std::string& text) = 0;
    virtual void SetSwitch(bool on) = 0;
    virtual void SetPauseColour(PauseColour colour) = 0;
    // The one-shot start timer (500 ms) that calls StartTimerFired.
    virtual void EnableStartTimer(bool enabled) = 0;
    // The configuration and project commands that must wait while the analyzer runs.
    virtual void EnableProjectCommands(bool enabled) = 0;
    virtual void SetBusyCursor(bool busy) = 0;
    virtual void UpdateStepControls() = 0;
    virtual bool NextStepButtonEnabled() const = 0;
};

// The acquisition cycle: the switch, the start timer, initialising, starting, reading and
// stopping the analyzer. It runs as a state machine on the one thread: each Step does at most one
// driver call, or reads and processes one block, and returns, so the windows and the display
// timer run between steps where the operator expects them to. One cycle runs at a time.
class AcquisitionCycle {
  public:
    AcquisitionCycle(GlobalValues& globals, AnalyzerDriver& driver, BlockProcessing& processing,
                     AcquisitionHost& host, MessageSink& messages, const Clock& clock);

    void SwitchClicked();    // the switch, F5 and the menu item
    void StartTimerFired();  // the start timer, 500 ms after switching on
    void PauseContinue();

    // Advances the cycle by one step; false once no cycle is running and none is waiting.
    bool Step();
    bool Busy() const { return phase_ != Phase::Idle || startPending_; }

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
    void InitFailed();
    void TriggerFailed();
    void Abort(const std::string& reason);
    void ReadBlock();
    void StampRun();
    void Finish();
    void SwitchOff();

    GlobalValues& g_;
    AnalyzerDriver& driver_;
    BlockProcessing& processing_;
    AcquisitionHost& host_;
    MessageSink& messages_;
    const Clock& clock_;

    Phase phase_ = Phase::Idle;
    bool startPending_ = false;
    int channel_ = 0;
    int32_t driverStatus_ = 0;
    int32_t lastBlockNo_ = 0;
    int32_t runWord_ = 0;
    DriverBuffers buffers_;
    std::vector<float> block_;
};

}  // namespace veltrim
