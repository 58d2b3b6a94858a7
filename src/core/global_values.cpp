/*
 * Fills the program-wide state with a new project's defaults, clears the stored runs, and works
 * out the values that follow from the channel types and block size. MakeNewProject builds on
 * SetDefaults and ClearAllRuns. Neither SetDefaults nor SetChannelType refreshes TachChannel,
 * TachCount or ResponseChannels, so CheckTachChannel and RecomputeDerived have to run after them.
 * Channel numbers count from 1, while the configuration arrays are indexed from 0.
 */
#include "core/global_values.h"

#include <cmath>

#include "core/version.h"

namespace veltrim {
namespace {

// Goes by the type already stored at `index`, so ChannelType must be set first. Fields a case does
// not name keep their old values: a tach turned into an accelerometer still has its trigger
// settings.
void SetChannelDefaults(ChannelConfig& c, int index) {
    const int number = index + 1;
    switch (c.ChannelType[index]) {
        case kAccelerometer:
            c.ChannelName[index].Assign("Acceleration " + std::to_string(number));
            c.EuPerVolt[index] = 10.0;
            c.MinValue[index] = 0.0;
            c.MaxValue[index] = 2.0;
            c.Units[index] = "g's";
            c.MountAngle[index] = 0.0;
            c.FullScaleVolts[index] = 2.0;
            c.Integration[index] = 2;
            c.IntegrationUnits[index] = 0;
            break;
        case kTach:
            c.ChannelName[index].Assign("Tach");
            c.EuPerVolt[index] = 1.0;
            c.MinValue[index] = 0.0;
            c.MaxValue[index] = 5000.0;
            c.Units[index] = "RPM";
            c.MountAngle[index] = 0.0;
            c.FullScaleVolts[index] = 20.0;
            c.PulsesPerRev[index] = 1.0f;
            c.TriggerSlope[index] = 0;
            c.TriggerVolts[index] = -1.0;
            c.Rotation[index] = 0;
            break;
        default:
            c.ChannelName[index].Assign("Unused " + std::to_string(number));
            c.EuPerVolt[index] = 1.0;
            c.MinValue[index] = 0.0;
            c.MaxValue[index] = 1.0;
            c.Units[index] = "none";
            break;
    }
}

}  // namespace

WindowLayout DefaultWindowLayout() {
    WindowLayout w;
    w.PlotWindowCount = 1;
    w.BalanceWindowCount = 1;
    for (int i = 0; i < kMaxPlotWindows; ++i) {
        w.PlotType[i] = 1;
        w.PlotChannel[i] = 2;
        w.PlotHeight[i] = 6500;
        w.PlotWidth[i] = 3800;
        w.PlotTop[i] = 0;
        w.PlotLeft[i] = 2600;
    }
    for (int i = 0; i < kMaxBalanceWindows; ++i) {
        w.BalancePlane[i] = 1;
        w.BalanceHeight[i] = 6500;
        w.BalanceWidth[i] = 5000;
        // The plot loop must have run before this, and every balance index must also be a plot
        // index. Each balance window begins at its plot's right edge, 2600 + 3800 = 6400.
        w.BalanceTop[i] = w.PlotTop[i];
        w.BalanceLeft[i] = w.PlotLeft[i] + w.PlotWidth[i];
    }
    w.CommentsHeight = 3100;
    w.CommentsWidth = 6100;
    w.CommentsTop = w.CascadeTop + 315;
    w.CommentsLeft = w.CascadeLeft + 315;
    w.PictureHeight = 3100;
    w.PictureWidth = 6100;
    w.PictureTop = w.CascadeTop + 630;
    w.PictureLeft = w.CascadeLeft + 630;
    return w;
}

void GlobalValues::SetDefaults() {
    Setup = ProjectSetup{};
    Log = RunLog{};
    Log.PlaneCount = 1;
    Log.ResponseCount = 1;
    for (PlaneTrialWeights& plane : Log.Planes) plane.KeepTrialWeights = kTrue;
    Layout = DefaultWindowLayout();

    AnalyzerConfig& a = Setup.Analyzer;
    a.BlockSize = 2048;
    a.AnalysisFrequency = 1000.0;
    a.Averages = 1;
    a.FftWindow = 1;
    a.ReservedRate = 100000.0f;
    a.ReservedLimit = 32766.0f;
    a.FifoSize = 100;
    a.LowCutoffSingle = 5.0f;
    a.LowCutoffDouble = 15.0f;
    a.InputModule = 0;

    for (int p = 0; p < kMaxPlanes; ++p) {
        Setup.Planes.LocationMode[p] = 0;
        Setup.Planes.StartAngle[p] = 0.0f;
        Setup.Planes.LocationCount[p] = 10;
    }

    ChannelConfig& c = Setup.Channels;
    // With one tach on channel 1 and an accelerometer on channel 2, a new project passes
    // CheckTachChannel.
    c.ChannelType.fill(kUnused);
    c.ChannelType[0] = kTach;
    c.ChannelType[1] = kAccelerometer;
    for (int i = 0; i < kChannels; ++i) SetChannelDefaults(c, i);
}

// `channel` is not range-checked and must be 1 to kChannels. The defaults also replace the
// channel's name and scaling.
void GlobalValues::SetChannelType(int channel, int16_t type) {
    Setup.Channels.ChannelType[channel - 1] = type;
    SetChannelDefaults(Setup.Channels, channel - 1);
}

void GlobalValues::MakeNewProject() {
    SetDefaults();
    Log.Stamp.Major = ProgramVersion::Major;
    Log.Stamp.Minor = ProgramVersion::Minor;
    Log.Stamp.Revision = ProgramVersion::Revision;
    ClearAllRuns();
}

bool GlobalValues::CheckTachChannel(MessageSink& messages) {
    TachCount = 0;
    TachChannel = 0;
    for (int i = 0; i < kChannels; ++i) {
        if (Setup.Channels.ChannelType[i] != kTach) continue;
        ++TachCount;
        // The lowest-numbered tach is kept even when the count fails: tachs on channels 1 and 3
        // give TachCount 2 and TachChannel 1.
        if (TachChannel == 0) TachChannel = static_cast<int16_t>(i + 1);
    }
    if (TachCount == 1) return true;
    messages.Show(
        "Veltrim requires ONE Tach Channel.\nUse the Edit - Tavrix menu pulldown to define ONE "
        "Tach.");
    return false;
}

int GlobalValues::SpectrumLines() const {
    // A block of 2048 samples gives 2048 / 2.56 = 800 lines.
    return static_cast<int>(std::nearbyint(Setup.Analyzer.BlockSize / 2.56));  // half to even
}

void GlobalValues::ResizeBuffers(MessageSink& messages) {
    // The result is ignored, so the buffers are sized even when the tach check fails.
    CheckTachChannel(messages);
    // Only sizes a file reader has checked reach here; anything else leaves the buffers empty.
    const bool valid = IsValidBlockSize(Setup.Analyzer.BlockSize);
    TimeBlock.assign(valid ? std::size_t(Setup.Analyzer.BlockSize) * kChannels : 0, 0.0f);
    Spectrum.assign(valid ? std::size_t(SpectrumLines()) * kChannels : 0, 0.0f);
}

void GlobalValues::RecomputeDerived() {
    // Cleared first so that repeated calls do not add channels twice; the default channels give
    // just {2}.
    ResponseChannels.clear();
    for (int i = 0; i < kChannels; ++i) {
        const int16_t type = Setup.Channels.ChannelType[i];
        if (type != kTach && type != kUnused)
            ResponseChannels.push_back(static_cast<int16_t>(i + 1));
    }
}

void GlobalValues::ClearAllRuns() {
    Log.RunHeaders.fill(RunHeader{});
    Log.Runs.fill(BalanceRun{});
    for (PlaneTrialWeights& plane : Log.Planes) {
        plane.WeightMag.fill(0.0f);
        plane.WeightAngle.fill(0.0f);
        plane.Reserved1.fill(0.0f);
    }
    // Without this, RecordedRunLog would put the records set aside earlier back into the emptied
    // slots.
    Live.KeepAll();
    CurrentStep = 1;
    Log.CurrentRun = 0;
}

}  // namespace veltrim
