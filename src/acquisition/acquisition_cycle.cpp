#include "acquisition/acquisition_cycle.h"

#include "acquisition/block_check.h"
#include "acquisition/run_stamp.h"
#include "balance/fault_text.h"
#include "core/number_format.h"

namespace veltrim {
namespace {

const char* const kInitFailure =
    "Unable to Initialize Tavrix.\n Verify Power and Data Connection.\n You may need to reboot.";

}  // namespace

// All arguments are borrowed and must outlive the cycle. The driver alone is held by pointer, so
// that UseDriver can replace it.
AcquisitionCycle::AcquisitionCycle(GlobalValues& globals, AnalyzerDriver& driver,
                                   BlockProcessing& processing, AcquisitionView& view,
                                   MessageSink& messages, const Clock& clock)
    : g_(globals),
      driver_(&driver),
      processing_(processing),
      view_(view),
      messages_(messages),
      clock_(clock) {}

void AcquisitionCycle::SwitchClicked() {
    g_.Acq.AcqOn = !g_.Acq.AcqOn;
    g_.Acq.AcqRunning = g_.Acq.AcqOn;
    if (g_.Acq.AcqOn) {
        view_.SetPauseColour(PauseColour::Green);
    } else {
        view_.SetPauseColour(PauseColour::White);
        view_.SetStatus("Analyzer Off");
    }
    // The steps may ask where the blocks go (a written run): answered before the start timer
    // runs, so the analyzer's start, and any message it gives, never comes while the box is open.
    if (steps_ && g_.Acq.AcqOn) steps_->AcquisitionStarting();
    view_.EnableStartTimer(g_.Acq.AcqOn);
    view_.EnableProjectCommands(!g_.Acq.AcqOn);
    if (steps_) steps_->UpdateStepControls();
}

// Turns the switch off the way the operator would, unless it already is.
void AcquisitionCycle::SwitchOff() {
    view_.SetSwitch(false);
    // SwitchClicked toggles, so calling it with AcqOn already false would switch acquisition on.
    if (g_.Acq.AcqOn) SwitchClicked();
}

void AcquisitionCycle::StartTimerFired() {
    view_.EnableStartTimer(false);
    g_.Acq.AcqOn = true;
    // A cycle still stopping must return before the next one starts.
    if (phase_ != Phase::Idle) {
        // Finish begins the waiting start, or drops it if the switch is off by then.
        startPending_ = true;
    } else {
        BeginCycle();
    }
}

bool AcquisitionCycle::UseDriver(AnalyzerDriver& driver) {
    // Busy alone is not enough: between switching on and the timer firing no cycle runs, yet one
    // is about to start.
    if (Busy() || g_.Acq.AcqOn) return false;
    driver_ = &driver;
    return true;
}

void AcquisitionCycle::PauseContinue() {
    g_.Acq.AcqRunning = !g_.Acq.AcqRunning;
    view_.SetPauseColour(g_.Acq.AcqRunning ? PauseColour::Green : PauseColour::Red);
    // Where the blocks go is asked (a written run) while a recording still holds its place.
    if (steps_ && g_.Acq.AcqRunning) steps_->AcquisitionStarting();
    // Only a started analyzer is told; each start begins unheld.
    if (phase_ >= Phase::StartupFirstPoll && phase_ <= Phase::Running) {
        driver_->Hold(!g_.Acq.AcqRunning);
    }
}

void AcquisitionCycle::BeginCycle() {
    startPending_ = false;
    phase_ = Phase::Begin;
}

bool AcquisitionCycle::Step() {
    if (phase_ == Phase::Idle) return Busy();
    // A fault in these phases is a failed initialisation; later ones go to Abort, which also tries
    // to stop and free the analyzer.
    const bool initialising = phase_ >= Phase::InitStatus && phase_ <= Phase::SetTrigger;
    try {
        if (phase_ <= Phase::SetTrigger) {
            StepInitialisation();
        } else if (phase_ <= Phase::Running) {
            StepStart();
        } else {
            StepStop();
        }
    } catch (const AnalyzerFault& fault) {
        // AnalyzerFault derives from DriverFault, so it must be caught first, or its own text
        // would be lost during initialisation.
        initialising ? InitFailed(fault.what()) : Abort(fault.what());
    } catch (const DriverFault& fault) {
        initialising ? InitFailed() : Abort(fault.what());
    } catch (const std::exception& fault) {
        // Processing a block can fail too (an arithmetic fault on readings no channel can
        // hold): the operator sees it once and the analyzer goes Off, never a dead cycle.
        Abort(FaultText(fault));
    }
    return Busy();
}

void AcquisitionCycle::StepInitialisation() {
    const AnalyzerConfig& a = g_.Setup.Analyzer;
    // A copy, because SetBSize takes a reference: whatever the driver writes there, the setting
    // stays as it is. The frequency and full-scale volts are copied for the same reason.
    int32_t blockSize = a.BlockSize;
    switch (phase_) {
        case Phase::Begin:
            processing_.Start();
            // Room for one block of every channel: 1024 samples on 8 channels make 8192 floats.
            // The cast widens the product before it is formed.
            block_.assign(std::size_t(blockSize) * kChannels, 0.0f);
            g_.Acq.TimeSnapshotDue = true;
            g_.Acq.NewData = false;
            g_.Acq.RestartAverage();
            // Switched off again before the first step: end here, with no driver call made and
            // nothing to release.
            if (!g_.Acq.AcqOn) return Finish();
            phase_ = Phase::InitStatus;
            break;
        // Showing the text is a step of its own, so the windows can draw it before InitCall enters
        // the driver.
        case Phase::InitStatus:
            view_.SetBusyCursor(true);
            view_.SetStatus("Initializing the Analyzer");
            phase_ = Phase::InitCall;
            break;
        case Phase::InitCall:
            driverStatus_ = a.InputModule == 1 ? driver_->Init32() : driver_->Init32_8ch();
            if (driverStatus_ != 0) return InitFailed();
            phase_ = Phase::SetFrequency;
            break;
        case Phase::SetFrequency: {
            view_.SetStatus("Setting the Analysis Frequency: " + Str(a.AnalysisFrequency));
            double frequency = a.AnalysisFrequency, ratio = 2.56;
            driver_->SetFrange(frequency, ratio);
            phase_ = Phase::SetBlockSize;
            break;
        }
        case Phase::SetBlockSize:
            view_.SetStatus("Setting the Blocksize: " + Str(blockSize));
            driver_->SetBSize(blockSize);
            phase_ = Phase::FullScaleStatus;
            break;
        case Phase::FullScaleStatus:
            view_.SetStatus("Setting the Full Scale Voltage ");
            channel_ = 1;
            phase_ = Phase::SetChannel;
            break;
        // One channel a step. Driver channels count from 1 and the settings from 0, so channel 1
        // uses entry 0; after channel 8 the counter becomes 9 and the phase moves on.
        case Phase::SetChannel: {
            double fullScale = g_.Setup.Channels.FullScaleVolts[channel_ - 1];
            driver_->SetChannel(channel_, fullScale, 1.0, 0, 0, 0, 0, blockSize);
            if (++channel_ > kChannels) phase_ = Phase::TriggerStatus;
            break;
        }
        case Phase::TriggerStatus:
            view_.SetStatus("Setting the Trigger Voltage ");
            phase_ = Phase::SetTrigger;
            break;
        case Phase::SetTrigger:
            driverStatus_ = driver_->SetTrig(0, 0, 0, 0, blockSize);
            // Cleared before the result is tested, since TriggerFailed does not restore the
            // pointer.
            view_.SetBusyCursor(false);
            if (driverStatus_ != 0) return TriggerFailed();
            phase_ = Phase::Started;
            break;
        default:
            break;
    }
}

void AcquisitionCycle::StepStart() {
    int32_t minusOne = -1;
    switch (phase_) {
        case Phase::Started:
            view_.SetStatus("Acquisition OK");
            phase_ = Phase::StartAnalyzer;
            break;
        case Phase::StartAnalyzer: {
            runWord_ = 0;
            buffers_.work1[0] = 0;
            int32_t zero = 0, sixteen = 16, eight = 8;
            driver_->StartThist(zero, buffers_.work1[0], sixteen, buffers_.work2, eight);
            if (!g_.Acq.AcqRunning) driver_->Hold(true);  // paused while it was initialising
            phase_ = Phase::StartupFirstPoll;
            break;
        }
        case Phase::StartupFirstPoll:
        case Phase::StartupPoll:
            driverStatus_ = driver_->ThistStatus(minusOne, runWord_, buffers_.status,
                                                 buffers_.work2, buffers_.work3);
            // The first poll only tests; inside the wait a positive poll reads a block.
            if (phase_ == Phase::StartupPoll && driverStatus_ > 0) {
                phase_ = Phase::StartupRead;
            } else {
                phase_ = driverStatus_ < 0 ? Phase::StartupPoll : Phase::FinalPoll;
            }
            break;
        case Phase::StartupRead:
            driverStatus_ = driver_->ThistData(minusOne, block_);
            phase_ = driverStatus_ < 0 ? Phase::StartupPoll : Phase::FinalPoll;
            break;
        case Phase::FinalPoll:
            driverStatus_ = driver_->ThistStatus(minusOne, runWord_, buffers_.status,
                                                 buffers_.work2, buffers_.work3);
            lastBlockNo_ = 0;
            lastRecordedNo_ = 0;
            phase_ = Phase::Running;
            break;
        case Phase::Running:
            if (g_.Acq.AcqOn) return ReadBlock();
            if (g_.Acq.WritesRun) {
                // The working arrays of the run describe live blocks; none come after the stop.
                BalanceRun& run = g_.Log.Runs[g_.Log.CurrentRun];
                run.BlockOverall.fill(0);
                run.MeanVolts.fill(0);
                run.Amp1xMeasured.fill(0);
                run.Phase1xMeasured.fill(0);
                for (auto& spare : run.WorkingSpare) spare.fill(0);
            }
            phase_ = Phase::StopPoll;
            break;
        default:
            break;
    }
}

// Stops in a fixed order, one driver call a step: announce the stop through runWord_, send the
// stop command, then free. Finish comes last because it may begin the next cycle at once.
void AcquisitionCycle::StepStop() {
    int32_t minusOne = -1;
    switch (phase_) {
        case Phase::StopPoll:
            runWord_ = -1;
            driver_->ThistStatus(minusOne, runWord_, buffers_.status, buffers_.work2,
                                 buffers_.work3);
            phase_ = Phase::StopCommand;
            break;
        case Phase::StopCommand:
            driver_->CallDo32(-1);
            phase_ = Phase::Release;
            break;
        case Phase::Release:
            driver_->ThistFree();
            view_.SetStatus("Analyzer Off");
            Finish();
            break;
        default:
            break;
    }
}

void AcquisitionCycle::InitFailed(const std::string& reason) {
    // A driver that threw returned no status, so DriverStatus would otherwise still give the value
    // of an earlier call.
    driverStatus_ = -1;
    messages_.Show(reason.empty() ? kInitFailure : reason);
    SwitchOff();
    // SwitchOff sets this text only if the switch was still on; if the operator had already turned
    // it off, the initialising text would remain.
    view_.SetStatus("Analyzer Off");
    view_.SetBusyCursor(false);
    Finish();
}

// The analyzer refused its trigger: back to Off like a failed initialisation, but the operator
// is told on the status line rather than by a box.
void AcquisitionCycle::TriggerFailed() {
    // Must come before the status text, because SwitchClicked writes "Analyzer Off" and would
    // overwrite the reason.
    SwitchOff();
    view_.SetStatus("Unable to Set the Trigger Voltage");
    Finish();
}

// A fault once the analyzer runs: say what it was, release the analyzer as far as it lets us,
// and go back to Off rather than leave the switch on over a dead cycle.
void AcquisitionCycle::Abort(const std::string& reason) {
    messages_.Show(reason);
    try {
        // A second fault here is swallowed so that the switch and the phase are still reset; if
        // the stop command throws, ThistFree is not called.
        driver_->CallDo32(-1);
        driver_->ThistFree();
    } catch (const std::exception&) {
    }
    SwitchOff();
    view_.SetStatus("Analyzer Off");
    view_.SetBusyCursor(false);
    Finish();
}

void AcquisitionCycle::ReadBlock() {
    int32_t minusOne = -1;
    driverStatus_ = driver_->ThistData(minusOne, block_);
    RecordBlock();
    if (driverStatus_ == lastBlockNo_ || !g_.Acq.AcqRunning) return;
    // Checked as the command line checks a file's blocks: a block no analyzer could measure
    // stops acquisition with the same words, before it reaches the run.
    if (const int channel = ChannelNotFinite(g_, block_)) {
        return Abort(NotFiniteBlockText(driverStatus_, driver_->BlockSource(), channel));
    }
    const int averages = g_.Setup.Analyzer.Averages;
    lastBlockNo_ = driverStatus_;
    g_.Acq.AdvanceAverage(g_.Setup.Analyzer.Averages);
    const std::string average = "Average " + Str(g_.Acq.AvgCount) + " / " + Str(averages);
    view_.SetStatus(average);
    if (steps_ && g_.Acq.AvgCount == averages && !steps_->NextStepButtonEnabled()) {
        steps_->UpdateStepControls();
    }
    StampRun();
    // A tach that gave no speed, or a speed no shaft has, is said where the operator watches
    // the average count: a silent tach in its place, an unsteady one after it.
    if (const std::string silent = processing_.SilentTach(); !silent.empty()) {
        view_.SetStatus(silent);
    } else if (const std::string unsteady = processing_.UnsteadyTach(); !unsteady.empty()) {
        view_.SetStatus(average + "; " + unsteady);
    }
}

// Paused or not, a block read is a block acquired.
void AcquisitionCycle::RecordBlock() {
    // Kept apart from lastBlockNo_, which does not advance during a pause; comparing with that
    // would record the same block on every read.
    if (!sink_ || driverStatus_ == lastRecordedNo_) return;
    lastRecordedNo_ = driverStatus_;
    try {
        sink_->Take(block_);
    } catch (const std::exception& fault) {
        // Catching the fault here keeps it from Step, which would abort the whole cycle. With the
        // sink dropped, recording stays off until RecordTo is called again.
        sink_ = nullptr;
        messages_.Show(fault.what());
    }
}

void AcquisitionCycle::StampRun() {
    StampRunHeader(g_, clock_, lastBlockNo_,
                   describeAnalyzer_ ? describeAnalyzer_() : std::optional<RunAnalyzer>());
    processing_.ProcessBlock(block_, driver_->TachEdgesOfLastBlock());
    g_.Acq.NewData = true;
}

// If the operator switches off and on while the old cycle is stopping, the new start waits in
// startPending_ and begins here. The failure paths switch off first, so a waiting start is dropped
// rather than retried.
void AcquisitionCycle::Finish() {
    phase_ = Phase::Idle;
    if (startPending_ && g_.Acq.AcqOn) {
        BeginCycle();
    } else {
        startPending_ = false;
    }
}

}  // namespace veltrim
