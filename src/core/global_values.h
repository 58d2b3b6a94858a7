#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/live_readings.h"
#include "core/messages.h"
#include "core/records.h"
#include "core/rotor_data.h"
#include "core/run_record.h"
#include "core/toolkit_choices.h"

namespace veltrim {

// The acquisition state the cycle, block processing, the display and the steps share: whether
// the analyzer is on and running, the hand-over flags between acquisition and the display, and
// the running average.
struct AcquisitionState {
    bool AcqOn = false;
    bool AcqRunning = false;
    bool NewData = false;          // a block was processed since the last display tick
    bool TimeSnapshotDue = false;  // the next block keeps its time data for the display
    int32_t AvgSlot = 0;           // ring slot 1..Averages of the latest block
    int32_t AvgCount = 0;          // blocks in the running average
    float LineSpacing = 0;         // hertz between spectral lines, set when processing starts
    float LiveSpeed = 0;
    bool RunoutOn = false;
    // The step at the cursor takes a run, so processing writes into the current run slot; on
    // any other step acquisition only shows what it reads. Set by the step sequence.
    bool WritesRun = true;

    // A new average starts with the next block.
    void RestartAverage() { AvgSlot = AvgCount = 0; }
    // A new block takes the next slot of the averaging ring; the count grows to the number of
    // averages and stays there.
    void AdvanceAverage(int32_t averages) {
        AvgSlot = AvgSlot < averages ? AvgSlot + 1 : 1;
        if (AvgCount < averages) ++AvgCount;
    }
};

// The program-wide state: the records of the open project, its window layout, the settings and
// the working state every window shares. Each balancing job owns one; tests make their own.
struct GlobalValues {
    ProjectSetup Setup;
    RunLog Log;
    WindowLayout Layout;
    AppSettings Settings;

    std::string DataFolder;   // "the program folder": settings file and template project
    std::string ProjectPath;  // without extension
    int16_t CurrentStep = 0;
    int16_t TrimMode = kFalse;
    int16_t SolutionValid = kFalse;
    int16_t ShuttingDown = kFalse;
    int16_t ConfigChanged = kFalse;  // a saved configuration no longer fits the stored runs
    int16_t ConfigStartTab = 0;      // 0 "Acquisition", 1 "Input Channels"
    int16_t TachChannel = 0;
    int16_t TachCount = 0;
    std::vector<int16_t> ResponseChannels;  // channel numbers 1..8
    std::vector<float> TimeBlock;           // BlockSize samples of channel 1, then channel 2, ...
    std::vector<float> Spectrum;  // SpectrumLines() lines per channel, channel after channel

    AcquisitionState Acq;
    // Run slots acquisition has written into since the operator last wrote them.
    LiveReadings Live;

    // The rotor's data for its balance quality grade; none until the operator sets them. Kept,
    // with the spreads, in the rotor data file beside the project.
    std::optional<RotorData> Rotor;
    // Per run slot and channel, the spread of the 1x over the blocks block processing averaged
    // into that run; and the spreads of the written runs as the rotor data file holds them.
    RunSpreads Spreads{};
    RunSpreads RecordedSpreads{};
    // Per run slot, the stamp and analyzer of what acquisition took into it, and the records of
    // the written runs as the rotor data file holds them (run_record.h).
    RunRecords TakenRuns{};
    RunRecords RecordedRuns{};
    // Who the printed report is for, kept in the rotor data file with the rotor data.
    ReportParties Parties;

    // The toolkit's unit and material choices: kept while the program runs, never stored.
    ToolkitSettings Toolkit;

    std::string DefaultProjectPath() const { return DataFolder + "/VELTRIM"; }
    std::string SettingsPath() const { return DataFolder + "/VELTRIM.ini"; }

    // The records of a new project, in the order of a new project's defaults.
    void SetDefaults();

    // Gives channel `channel` (1..8) a type and that type's defaults, as a new project has them.
    void SetChannelType(int channel, int16_t type);

    // The records of a project made without a template: defaults, a stamped run log, no runs.
    void MakeNewProject();

    // Counts the tach channels; anything but exactly one is reported and otherwise left alone.
    bool CheckTachChannel(MessageSink& messages);

    // Sizes the time and spectrum buffers for the block size, after the tach check.
    void ResizeBuffers(MessageSink& messages);
    int SpectrumLines() const;

    // Rebuilds the quantities derived from the channel configuration.
    void RecomputeDerived();

    // Empties every run slot, run header and trial-weight entry (each plane keeps its Keep/Remove
    // choice) and returns to the first step.
    void ClearAllRuns();

    int16_t& CurrentRun() { return Log.CurrentRun; }
    int16_t CurrentRun() const { return Log.CurrentRun; }
};

// The window layout of a new project.
WindowLayout DefaultWindowLayout();

}  // namespace veltrim
