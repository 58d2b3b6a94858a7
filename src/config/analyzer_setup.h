#pragma once

// The rules of the configuration dialog's "Acquisition" tab: what its boxes offer, which entries
// they accept, and what the chosen block size and analysis frequency mean for the operator.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_working_copy.h"

namespace veltrim {

inline constexpr std::array<std::string_view, 5> kBlockSizeItems{"512", "1024", "2048", "4096",
                                                                 "8192"};
inline constexpr std::array<std::string_view, 6> kAveragesItems{"1", "2", "5", "10", "20", "50"};
inline constexpr std::array<std::string_view, 4> kFftWindowItems{"none", "hanning", "flat top",
                                                                 "blackman harris"};

inline constexpr int32_t kEightChannelModule = 0;
inline constexpr int32_t kSixteenChannelModule = 1;

// The highest analysis frequency the input module reaches: only the 8-channel module goes to
// 20000 Hz. A sound device capturing `soundRate` samples a second (0: the analyzer is none)
// reaches its rate / 2.56 instead, up to the 20000 Hz a project holds.
double UpperAnalysisFrequency(int32_t inputModule, double soundRate = 0);

// The analysis-frequency list on that module: 10 .. 10000 Hz, and 20000 Hz on the 8-channel one;
// on a sound device the steps up to its highest and that highest itself (18750 Hz at 48 kHz).
std::vector<std::string> AnalysisFrequencyItems(int32_t inputModule, double soundRate = 0);

// What an entry did: refused entries leave the copy as it was and say why.
struct SetupEntry {
    bool accepted = true;
    std::string message;    // the refusal, to be shown; empty when accepted
    std::string shownText;  // what the box shows after an accepted entry, where it rewrites it
};

// Each box's entry is read as the number its text begins with (0 when none), as every entry box
// of the program reads its text.
SetupEntry ApplyBlockSize(ConfigWorkingCopy& copy, std::string_view text);
SetupEntry ApplyAnalysisFrequency(ConfigWorkingCopy& copy, std::string_view text);
SetupEntry ApplyAverages(ConfigWorkingCopy& copy, std::string_view text);
void ApplyFftWindow(ConfigWorkingCopy& copy, int listPosition);
// `box` 0 is the single-integration cutoff, 1 the double-integration one.
SetupEntry ApplyCutoff(ConfigWorkingCopy& copy, int box, std::string_view text);
void ApplyFifoText(ConfigWorkingCopy& copy, std::string_view text);

// Switches the input module. Returns true when the analysis frequency had to come down to what
// the new module reaches.
bool SelectInputModule(ConfigWorkingCopy& copy, int32_t inputModule);

// Whether the operator may pick that module now. While acquisition runs, the switch that would
// lower the analysis frequency stays shut, as the frequency box itself does: the running
// acquisition and the runs it stamps use that frequency.
bool InputModuleOpen(const ConfigWorkingCopy& copy, int32_t inputModule, bool acquisitionOn);

// The plane box: one entry per response channel (" 1", " 2", ...) and the count it shows.
struct PlaneChoices {
    std::vector<std::string> entries;
    int shownCount = 0;
    int shownIndex = -1;  // the entry showing shownCount; -1 when it is none of them
};

// Rebuilds the plane list from the copy's channel types. A copy with no plane count chosen yet
// takes the number of response channels, the count the box then shows, so that Save stores what
// the operator saw rather than no planes at all.
PlaneChoices ShowPlaneList(ConfigWorkingCopy& copy);
// The operator picked the entry at listPosition.
void ChoosePlaneEntry(ConfigWorkingCopy& copy, int listPosition);
// The operator typed a count into the plane box: it must be one the list offers.
SetupEntry ApplyPlaneText(ConfigWorkingCopy& copy, std::string_view text);

// The read-only note under the acquisition boxes: speed range, block and average times and the
// frequency resolution of the copy's block size, analysis frequency and averages; five lines
// joined by CR LF.
std::string DerivedNote(const AnalyzerConfig& analyzer);

// The texts the boxes show for stored values.
std::string PlainNumberText(double value);  // "2048", "1000", "12.5"
std::string CutoffText(float cutoff);       // "###0.0"
std::string FifoText(int32_t fifoSize);     // "######0"

}  // namespace veltrim
