#pragma once

// The stored records of a project, its window layout and the settings file. Fields stand in the
// order they are written; arrays over channels and planes hold element 1 at index 0. Texts hold
// Windows-1252 bytes exactly as on disk (see codepage.h for conversion).

#include <array>
#include <cstdint>
#include <string>

#include "core/dates.h"
#include "core/fixed_text.h"

namespace veltrim {

inline constexpr int kChannels = 8;
inline constexpr int kMaxPlanes = 8;
inline constexpr int kRunSlots = 16;
inline constexpr int kWeightEntries = 10;
inline constexpr int kComments = 5;
inline constexpr int kRecentProjects = 5;
inline constexpr int kMaxResponseChannels = 6;
inline constexpr int kMaxPlotWindows = 8;
inline constexpr int kMaxBalanceWindows = 8;
inline constexpr int kMinFixedPositions = 2;
inline constexpr int kMaxFixedPositions = 360;

// Flags in records and program-wide state.
inline constexpr int16_t kTrue = -1;
inline constexpr int16_t kFalse = 0;

enum ChannelTypeCode : int16_t {
    kAccelerometer = 0,
    kVelocity = 1,
    kXProbe = 2,
    kYProbe = 3,
    kZProbe = 4,
    kTach = 5,
    kUnused = 6,
};

template <typename T>
using PerChannel = std::array<T, kChannels>;
template <typename T>
using PerPlane = std::array<T, kMaxPlanes>;
template <std::size_t N>
using Reserved = std::array<uint8_t, N>;

struct VersionStamp {
    int16_t Major = 0;
    int16_t Minor = 0;
    int16_t Revision = 0;
    DayCount SavedAt = 0;  // not stored with the run log
    bool operator==(const VersionStamp&) const = default;
};

struct ChannelConfig {
    PerChannel<int16_t> ChannelType{};
    PerChannel<FixedText<16>> ChannelName{};
    PerChannel<double> EuPerVolt{};
    PerChannel<float> PulsesPerRev{};
    PerChannel<double> MinValue{};
    PerChannel<double> MaxValue{};
    PerChannel<std::string> Units{};  // variable length, code-page bytes
    PerChannel<double> GapVolts{};
    PerChannel<double> RunoutAmplitude{};
    PerChannel<double> RunoutPhase{};
    PerChannel<double> MountAngle{};
    PerChannel<double> FullScaleVolts{};
    PerChannel<int16_t> TriggerSlope{};
    PerChannel<double> TriggerVolts{};
    Reserved<80> Reserved1{};
    PerChannel<int16_t> Rotation{};
    PerChannel<int16_t> Integration{};
    Reserved<32> Reserved2{};
    PerChannel<int16_t> IntegrationUnits{};
    Reserved<32> Reserved3{};
    bool operator==(const ChannelConfig&) const = default;
};

// The analyzer settings with the machine picture path and the comment list.
struct AnalyzerConfig {
    int16_t Averages = 0;
    int32_t BlockSize = 0;
    double AnalysisFrequency = 0;
    int16_t FftWindow = 0;
    float ReservedRate = 0;   // 100000.0 in a new project, never used
    float ReservedLimit = 0;  // 32766.0 in a new project, never used
    int32_t FifoSize = 0;
    float LowCutoffSingle = 0;
    float LowCutoffDouble = 0;
    FixedText<255> PicturePath{};
    std::array<FixedText<3>, kComments> CommentInitials{};
    std::array<FixedText<91>, kComments> CommentText{};
    std::array<DayCount, kComments> CommentDate{};
    int32_t InputModule = 0;
    Reserved<28> Reserved1{};
    bool operator==(const AnalyzerConfig&) const = default;
};

struct PlaneLocationConfig {
    PerPlane<int16_t> LocationMode{};  // 0 "Any Loc.", 1 "Fixed Loc."
    PerPlane<float> StartAngle{};
    PerPlane<int32_t> LocationCount{};
    bool operator==(const PlaneLocationConfig&) const = default;
};

struct ProjectSetup {
    VersionStamp Stamp;
    ChannelConfig Channels;
    AnalyzerConfig Analyzer;
    std::array<FixedText<16>, 80> ReservedTexts{};
    Reserved<2240> ReservedBlock{};
    PlaneLocationConfig Planes;
    Reserved<64> Reserved1{};
    bool operator==(const ProjectSetup&) const = default;
};

struct RunHeader {
    DayCount AcquiredAt = 0;
    int32_t Milliseconds = 0;
    float Speed = 0;
    float SpeedMin = 0;
    float SpeedMax = 0;
    int32_t Spare = 0;
    int32_t TimeBlockPos = 0;  // 1-based byte position of the run's time block
    int32_t TimeBlockLen = 0;
    int32_t AnalysisFreqAtRun = 0;
    int32_t LastBlockNumber = 0;
    Reserved<32> Reserved1{};
    bool operator==(const RunHeader&) const = default;
};

struct BalanceRun {
    float Speed = 0;
    PerChannel<float> Amp1x{};
    PerChannel<float> Phase1x{};
    PerChannel<float> Overall{};
    // The ten working arrays of block processing: four named ones and six it never writes.
    PerChannel<float> BlockOverall{};
    PerChannel<float> MeanVolts{};
    PerChannel<float> Amp1xMeasured{};
    PerChannel<float> Phase1xMeasured{};
    std::array<PerChannel<float>, 6> WorkingSpare{};
    std::array<PerChannel<float>, 4> Reserved1{};
    bool operator==(const BalanceRun&) const = default;
};

struct PlaneTrialWeights {
    int16_t KeepTrialWeights = 0;
    std::array<float, kWeightEntries> WeightMag{};
    std::array<float, kWeightEntries> WeightAngle{};
    std::array<float, kWeightEntries> Reserved1{};
    bool operator==(const PlaneTrialWeights&) const = default;
};

struct RunLog {
    VersionStamp Stamp;  // SavedAt is not stored
    int16_t CurrentRun = 0;
    int16_t ResponseCount = 0;
    int16_t PlaneCount = 0;
    std::array<RunHeader, kRunSlots> RunHeaders{};
    std::array<BalanceRun, kRunSlots> Runs{};
    PerPlane<PlaneTrialWeights> Planes{};
    Reserved<128> Reserved1{};
    bool operator==(const RunLog&) const = default;
};

struct AppSettings {
    VersionStamp Stamp;
    Reserved<128> Reserved1{};
    std::array<FixedText<255>, kRecentProjects> RecentProjects{};
    bool operator==(const AppSettings&) const = default;
};

// Window rectangles are in twips; index i belongs to window instance i.
struct WindowLayout {
    VersionStamp Stamp;
    int16_t PlotWindowCount = 0;
    int16_t Reserved1 = 0;
    int16_t BalanceWindowCount = 0;
    int16_t PictureWindowOpen = 0;
    int16_t CommentsWindowOpen = 0;
    std::array<int16_t, kMaxPlotWindows> PlotType{};
    std::array<int16_t, kMaxPlotWindows> PlotChannel{};
    std::array<int32_t, kMaxPlotWindows> PlotHeight{}, PlotWidth{}, PlotTop{}, PlotLeft{};
    Reserved<80> Reserved2{};
    int32_t CascadeTop = 0;
    Reserved<28> Reserved3{};
    int32_t CascadeLeft = 0;
    Reserved<28> Reserved4{};
    std::array<int16_t, kMaxBalanceWindows> BalancePlane{};
    std::array<int32_t, kMaxBalanceWindows> BalanceHeight{}, BalanceWidth{}, BalanceTop{},
        BalanceLeft{};
    int32_t CommentsHeight = 0, CommentsWidth = 0, CommentsTop = 0, CommentsLeft = 0;
    int32_t PictureHeight = 0, PictureWidth = 0, PictureTop = 0, PictureLeft = 0;
    std::array<int32_t, 3> Colours{};
    // The control window's rectangle, in four words the file leaves spare: a file that never
    // stored it holds zeros there.
    int32_t ControlHeight = 0, ControlWidth = 0, ControlTop = 0, ControlLeft = 0;
    std::array<int32_t, 5> Reserved5{};
    FixedText<255> LastProjectPath{};
    bool operator==(const WindowLayout&) const = default;
};

// Sizes on disk.
inline constexpr int kProjectSetupFixedBytes = 5471;  // without the unit labels and their lengths
inline constexpr int kRunLogBytes = 11100;
inline constexpr int kAppSettingsBytes = 1417;
inline constexpr int kWindowLayoutBytes = 807;
inline constexpr int kRunLogOffset = 8192;
inline constexpr int kTimeBlocksOffset = 24576;

inline constexpr bool IsValidBlockSize(int32_t blockSize) {
    return blockSize == 512 || blockSize == 1024 || blockSize == 2048 || blockSize == 4096 ||
           blockSize == 8192;
}

}  // namespace veltrim
