/*
 * Holds the rules for the analyzer setup as free functions that keep no state of their own and
 * work on the working copy passed to them. An entry's text is read as a number, rounded where the
 * field is whole, tested against its limits where it has them, and only then written, so a refused
 * entry leaves the copy as it was. UpperAnalysisFrequency is the common limit behind the frequency
 * list, the check of a typed frequency and the module rules. The remaining functions turn stored
 * values into the texts that are shown.
 */
#include "config/analyzer_setup.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/number_format.h"
#include "core/number_parse.h"
#include "core/setup_limits.h"

namespace veltrim {
namespace {

constexpr std::array<std::string_view, 10> kSharedFrequencyItems{
    "10", "20", "50", "100", "200", "500", "1000", "2000", "5000", "10000"};
constexpr std::string_view kEightChannelOnlyItem = "20000";

// ApplyAverages spells these limits out again in its message, so a change here needs one there.
constexpr int kLeastAverages = 1;
constexpr int kMostAverages = 50;

const std::string kInvalidValue = "Invalid Value Entered.\n";

// Halves go to even, as everywhere the program rounds an entry to a whole number; a number
// beyond the 32-bit range keeps to its end rather than wrapping.
int32_t WholeNumber(double value) {
    constexpr double kLow = std::numeric_limits<int32_t>::min();
    constexpr double kHigh = std::numeric_limits<int32_t>::max();
    // A NaN would pass through the clamp, and converting it to an integer is undefined.
    if (std::isnan(value)) return 0;
    // 2.5 becomes 2 and 3.5 becomes 4; 3000000000 becomes 2147483647. Clamping comes before the
    // conversion because an out-of-range conversion is undefined too.
    return int32_t(std::clamp(std::nearbyint(value), kLow, kHigh));
}

SetupEntry Refused(std::string message) { return {false, std::move(message), {}}; }

// Tach and unused channels measure no response. The count is the upper limit for the number of
// balance planes.
int ResponseChannelCount(const ChannelConfig& channels) {
    return int(std::count_if(channels.ChannelType.begin(), channels.ChannelType.end(),
                             [](int16_t type) { return type != kTach && type != kUnused; }));
}

// Each figure of the note is worked out in double precision and kept as a 32-bit float, so the
// note shows the figures the analyzer's own arithmetic gives.
float Single(double value) { return float(value); }

}  // namespace

// A positive sound rate takes precedence and the module is then ignored; its limit is still capped
// at the highest frequency of all.
double UpperAnalysisFrequency(int32_t inputModule, double soundRate) {
    if (soundRate > 0)
        return std::min(HighestAnalysisFrequency(soundRate), kHighestAnalysisFrequency);
    return inputModule == kEightChannelModule ? kHighestAnalysisFrequency : 10000;
}

std::vector<std::string> AnalysisFrequencyItems(int32_t inputModule, double soundRate) {
    std::vector<std::string> items;
    if (soundRate > 0) {
        const double highest = UpperAnalysisFrequency(inputModule, soundRate);
        for (std::string_view item : kSharedFrequencyItems) {
            // The strict comparison keeps the limit from appearing twice: at a limit of 10000 the
            // shared items stop at 5000 and the limit itself is added as the last entry.
            if (LeadingNumber(item) < highest) items.emplace_back(item);
        }
        items.push_back(PlainNumberText(highest));
        return items;
    }
    items.assign(kSharedFrequencyItems.begin(), kSharedFrequencyItems.end());
    if (inputModule == kEightChannelModule) items.emplace_back(kEightChannelOnlyItem);
    return items;
}

SetupEntry ApplyBlockSize(ConfigWorkingCopy& copy, std::string_view text) {
    // The list holds only sizes the analyzer takes, so there is nothing to check.
    copy.Analyzer.BlockSize = WholeNumber(LeadingNumber(text));
    return {};
}

// Both limits are themselves accepted, although the message writes them with "<". The test is
// negated so that a NaN fails it as well.
SetupEntry ApplyAnalysisFrequency(ConfigWorkingCopy& copy, std::string_view text) {
    const double value = LeadingNumber(text);
    const double upper = UpperAnalysisFrequency(copy.Analyzer.InputModule, copy.SoundRate);
    // The number itself is held to the limit: one a 32-bit float would round down onto it is
    // still above it, and a project holding it could not be opened again.
    if (!(value >= 10 && value <= upper)) {
        // A sound device's limit keeps its tenths: rounded up it would name a refused value.
        const std::string limit =
            upper == std::floor(upper) ? FormatValue(upper) : PlainNumberText(upper);
        return Refused(kInvalidValue + "10. < Analysis frequency < " + limit);
    }
    copy.Analyzer.AnalysisFrequency = value;
    return {};
}

SetupEntry ApplyAverages(ConfigWorkingCopy& copy, std::string_view text) {
    // Rounding comes before the check, so 50.5 becomes 50 and is accepted, while 0.5 becomes 0 and
    // is refused.
    const int32_t averages = WholeNumber(LeadingNumber(text));
    if (averages < kLeastAverages || averages > kMostAverages) {
        return Refused(kInvalidValue + "1 < Number of Averages < 50");
    }
    copy.Analyzer.Averages = int16_t(averages);
    return {true, {}, PlainNumberText(averages)};
}

void ApplyFftWindow(ConfigWorkingCopy& copy, int listPosition) {
    copy.Analyzer.FftWindow = int16_t(listPosition);
}

SetupEntry ApplyCutoff(ConfigWorkingCopy& copy, int box, std::string_view text) {
    const float cutoff = float(LeadingNumber(text));
    const double frequency = copy.Analyzer.AnalysisFrequency;
    // The upper limit is the analysis frequency stored at this moment; lowering that later does
    // not recheck a cutoff already stored.
    if (!(cutoff >= 0 && cutoff <= frequency)) {
        return Refused("Invalid Cutoff Frequency (Hz)\n0. < Value < " + FormatValue(frequency));
    }
    (box == 0 ? copy.Analyzer.LowCutoffSingle : copy.Analyzer.LowCutoffDouble) = cutoff;
    return {true, {}, FormatValue(cutoff)};
}

void ApplyFifoText(ConfigWorkingCopy& copy, std::string_view text) {
    copy.Analyzer.FifoSize = WholeNumber(LeadingNumber(text));
}

// Returns true only when the frequency had to come down to the module's limit: 20000 becomes
// 10000, while 5000 stays and gives false. A frequency is not raised here.
bool SelectInputModule(ConfigWorkingCopy& copy, int32_t inputModule) {
    copy.Analyzer.InputModule = inputModule;
    const double upper = UpperAnalysisFrequency(inputModule);
    if (copy.Analyzer.AnalysisFrequency <= upper) return false;
    copy.Analyzer.AnalysisFrequency = upper;
    return true;
}

// During acquisition a module is open only if selecting it would leave the frequency alone, since
// SelectInputModule would otherwise change a setting in use.
bool InputModuleOpen(const ConfigWorkingCopy& copy, int32_t inputModule, bool acquisitionOn) {
    return !acquisitionOn || copy.Analyzer.AnalysisFrequency <= UpperAnalysisFrequency(inputModule);
}

PlaneChoices ShowPlaneList(ConfigWorkingCopy& copy) {
    PlaneChoices choices;
    const int responses = ResponseChannelCount(copy.Channels);
    for (int plane = 1; plane <= responses; ++plane) choices.entries.push_back(Str(plane));
    // A count of 0 means not yet chosen and is replaced in the copy itself. With four response
    // channels the entries are 1 to 4, the count becomes 4 and index 3 is shown.
    if (copy.Log.PlaneCount == 0) copy.Log.PlaneCount = int16_t(responses);
    choices.shownCount = copy.Log.PlaneCount;
    if (choices.shownCount >= 1 && choices.shownCount <= responses) {
        choices.shownIndex = choices.shownCount - 1;
    }
    return choices;
}

void ChoosePlaneEntry(ConfigWorkingCopy& copy, int listPosition) {
    copy.Log.PlaneCount = int16_t(listPosition + 1);
}

// Without response channels the upper limit is 0, so every number is refused.
SetupEntry ApplyPlaneText(ConfigWorkingCopy& copy, std::string_view text) {
    const int responses = ResponseChannelCount(copy.Channels);
    const int32_t planes = WholeNumber(LeadingNumber(text));
    if (planes < 1 || planes > responses) {
        return Refused(kInvalidValue + "1 < Number of Balance Planes < " +
                       PlainNumberText(responses));
    }
    copy.Log.PlaneCount = int16_t(planes);
    return {true, {}, Str(planes)};
}

// For a block of 1024 at 1000 Hz the block time is 1024 / 2560 = 0.4 s. That gives 300 to 12288
// RPM and a resolution of 2.5 Hz; ten averages take 4 s.
std::string DerivedNote(const AnalyzerConfig& analyzer) {
    const double samples = analyzer.BlockSize;
    const float blockTime = Single(samples / (2.56 * analyzer.AnalysisFrequency));
    // Two revolutions must fit in a block, and a revolution needs at least 12.5 samples.
    const float lowestSpeed = Single(120.0 / blockTime);
    const float highestSpeed = Single(samples * 60 / 12.5 / blockTime);
    const float averagedTime = Single(analyzer.Averages * double(blockTime));
    const float resolution = Single(1.0 / blockTime);
    const std::string lines[] = {
        "NOTE:  ",
        " Valid RPM Range:     " + FormatPattern(lowestSpeed, "#####0.") + " - " +
            FormatPattern(highestSpeed, "#####0.") + " RPM",
        " Acq Time (1 Block):  " + FormatValue(blockTime) + " Seconds",
        " Acq Time (w/ Avg):   " + FormatValue(averagedTime) + " Seconds",
        " Freq. Resolution:    " + FormatValue(resolution) + " Hz",
    };
    std::string note;
    // The separator goes before each line but the first, so the note does not end in a line break.
    for (const std::string& line : lines) note += (note.empty() ? "" : "\r\n") + line;
    return note;
}

std::string PlainNumberText(double value) {
    std::string text = Str(value);
    // Str can put a space in front of a number. Removing it lets the text match list entries and
    // typed text exactly.
    if (!text.empty() && text.front() == ' ') text.erase(0, 1);
    return text;
}

std::string CutoffText(float cutoff) { return FormatPattern(cutoff, "###0.0"); }

std::string FifoText(int32_t fifoSize) { return FormatPattern(fifoSize, "######0"); }

}  // namespace veltrim
