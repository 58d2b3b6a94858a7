/*
 * Turns an analyzer choice into text and back, and builds the driver that serves it.
 * ParseAnalyzerOption and ParseChannelMap read what was typed or saved, returning nothing and a
 * reason in `error` when they refuse it; AnalyzerOptionText and ChannelMapText write a form those
 * two read back to the same choice of channels and source. MakeAnalyzer then switches on the kind,
 * and the remaining functions derive from the same choice what a run records, which coupling
 * applies and what name is displayed.
 */
#include "acquisition/analyzer_choice.h"

#include <charconv>
#include <cmath>

#include "acquisition/sound_device.h"
#include "acquisition/sound_file_stream.h"
#include "acquisition/vendor_driver.h"

namespace veltrim {
namespace {

constexpr std::string_view kSound = "sound";
constexpr std::string_view kRecording = "recording:";

// The whole text must be one decimal int: from_chars takes no leading space or plus sign, and the
// end check refuses "48000x". Empty text and values too large for an int give nothing. A minus
// sign passes, so callers check the range.
std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Only an empty option depends on the machine: hardware when the vendor library is available, else
// simulated. An explicit "hardware" is accepted without that check.
std::optional<AnalyzerChoice> ParseAnalyzerOption(std::string_view option, std::string& error) {
    AnalyzerChoice choice;
    if (option == "simulated") return choice;
    if (option == "hardware" || (option.empty() && VendorLibraryAvailable())) {
        choice.kind = AnalyzerKind::Hardware;
        return choice;
    }
    if (option.empty()) return choice;
    if (option == kSound || option.starts_with("sound:")) {
        choice.kind = AnalyzerKind::Sound;
        // Plain "sound" has 5 characters, and substr(6) would throw; the min turns it into an
        // empty device, the same as "sound:".
        std::string_view device = option.substr(std::min(option.size(), kSound.size() + 1));
        // The last @ splits off the rate, so a PCM name may hold an earlier one.
        // "sound:hw:1,0@48000" gives source "hw:1,0" and rate 48000. Without an @ the rate keeps
        // its default.
        if (const std::size_t at = device.rfind('@'); at != std::string_view::npos) {
            const std::optional<int> rate = WholeNumber(device.substr(at + 1));
            if (!rate || *rate < 1000 || *rate > 1000000) {
                error = "the rate in \"" + std::string(option) +
                        "\" is not a whole number of samples a second from 1000 to 1000000";
                return std::nullopt;
            }
            choice.stream.rate = *rate;
            device = device.substr(0, at);
        }
        choice.stream.source = device.empty() ? "default" : std::string(device);
        return choice;
    }
    // Everything after the first colon is the file, further colons and @ included. "recording:"
    // with no file falls through to the error.
    if (option.starts_with(kRecording) && option.size() > kRecording.size()) {
        choice.kind = AnalyzerKind::Recording;
        choice.stream.source = std::string(option.substr(kRecording.size()));
        return choice;
    }
    error = "unknown analyzer \"" + std::string(option) +
            "\" (use simulated, hardware, sound, sound:PCM, sound:PCM@RATE or recording:FILE)";
    return std::nullopt;
}

std::string AnalyzerOptionText(const AnalyzerChoice& choice) {
    switch (choice.kind) {
        case AnalyzerKind::Simulated:
            return "simulated";
        case AnalyzerKind::Hardware:
            return "hardware";
        case AnalyzerKind::Sound:
            return "sound:" + choice.stream.source +
                   (choice.stream.rate > 0 ? "@" + std::to_string(choice.stream.rate) : "");
        case AnalyzerKind::Recording:
            return "recording:" + choice.stream.source;
    }
    return "simulated";
}

std::optional<AnalyzerKind> ChooseAnalyzer(std::string_view option, std::string& error) {
    const std::optional<AnalyzerChoice> choice = ParseAnalyzerOption(option, error);
    if (!choice) return std::nullopt;
    return choice->kind;
}

// Entry k names the source channel for channel k + 1, and entries not given stay 0, which
// ChannelMapText treats as the channel's own number. Empty text is therefore a valid map.
std::optional<ChannelMap> ParseChannelMap(std::string_view text, std::string& error) {
    ChannelMap map{};
    int k = 0;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::optional<int> source = WholeNumber(text.substr(0, comma));
        // The test for a full map comes first, so a ninth entry is refused before map[k++] could
        // write past the end.
        if (k == kChannels || !source || *source < 0 || *source > 64) {
            error = "the channel map \"" + std::string(text) +
                    "\" is not up to 8 source channels (0 to 64) separated by commas";
            return std::nullopt;
        }
        map[k++] = *source;
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return map;
}

std::string ChannelMapText(const ChannelMap& map) {
    // Trailing entries that are 0 or their own number say nothing and are dropped: {2, 1, 0, 4, 0,
    // 0, 0, 0} becomes "2,1".
    int last = kChannels;
    while (last > 0 && (map[last - 1] == 0 || map[last - 1] == last)) --last;
    std::string text;
    for (int k = 0; k < last; ++k) {
        if (k > 0) text += ',';
        // A 0 before the last kept entry is written as its own number, so {0, 0, 5} followed by
        // zeros gives "1,2,5". Reread, the map differs in value but gives the same text.
        text += std::to_string(map[k] == 0 ? k + 1 : map[k]);
    }
    return text;
}

// A choice can carry a coupling while another kind is selected; only the stream kinds apply it.
// The default has corner 0, for which CouplingResponse is 1.
AcCoupling CouplingOf(const AnalyzerChoice& choice) {
    const bool stream =
        choice.kind == AnalyzerKind::Sound || choice.kind == AnalyzerKind::Recording;
    return stream ? choice.stream.coupling : AcCoupling{};
}

RunAnalyzer RunAnalyzerOf(const AnalyzerChoice& choice, double sourceRate) {
    switch (choice.kind) {
        case AnalyzerKind::Hardware:
            return {RunAnalyzerKind::Hardware, "", 0};
        case AnalyzerKind::Sound:
            // The opened device's rate wins over the requested one. Zero, NaN or a rate of 1e9 and
            // above falls back to the request, which also keeps the rounded value within an int.
            return {RunAnalyzerKind::Sound, choice.stream.source,
                    sourceRate > 0 && sourceRate < 1e9 ? int(std::lround(sourceRate))
                                                       : choice.stream.rate};
        case AnalyzerKind::Recording:
            return {RunAnalyzerKind::Recording, choice.stream.source, 0};
        case AnalyzerKind::Simulated:
            break;
    }
    return {RunAnalyzerKind::Simulated, "", 0};
}

std::string AnalyzerDisplayName(AnalyzerKind kind) {
    switch (kind) {
        case AnalyzerKind::Hardware:
            return "Tavrix analyzer";
        case AnalyzerKind::Sound:
            return "Sound analyzer";
        case AnalyzerKind::Recording:
            return "Recording analyzer";
        case AnalyzerKind::Simulated:
            break;
    }
    return "Simulated analyzer";
}

std::string AnalyzerDisplayName(const AnalyzerChoice& choice) {
    switch (choice.kind) {
        case AnalyzerKind::Sound:
            return "Sound analyzer: " + choice.stream.source +
                   (choice.stream.rate > 0 ? " at " + std::to_string(choice.stream.rate) + " Hz"
                                           : "");
        case AnalyzerKind::Recording:
            return "Recording analyzer: " + BaseName(choice.stream.source);
        default:
            return AnalyzerDisplayName(choice.kind);
    }
}

Analyzer MakeAnalyzer(const AnalyzerChoice& choice, const GlobalValues& g, const RotorModel& rotor,
                      const SimulationClock& clock, const BalanceCalcs* calcs) {
    Analyzer analyzer;
    analyzer.kind = choice.kind;
    switch (choice.kind) {
        case AnalyzerKind::Hardware:
            analyzer.driver = std::make_unique<VendorDriver>();
            break;
        case AnalyzerKind::Sound:
        case AnalyzerKind::Recording: {
            std::unique_ptr<StreamOpener> opener;
            if (choice.kind == AnalyzerKind::Sound) {
                opener =
                    std::make_unique<SoundDeviceOpener>(choice.stream.source, choice.stream.rate);
            } else {
                opener = std::make_unique<RecordingOpener>(choice.stream.source, &clock);
            }
            auto stream = std::make_unique<StreamAnalyzer>(g, std::move(opener), choice.stream.map);
            // The plain pointer is taken before the move empties `stream`. The driver owns the
            // object, so the pointer is valid only as long as the driver keeps it; the simulator
            // below follows the same order.
            analyzer.stream = stream.get();
            analyzer.driver = std::move(stream);
            break;
        }
        case AnalyzerKind::Simulated: {
            auto simulator = std::make_unique<SimulatedAnalyzer>(g, rotor, clock, calcs);
            analyzer.simulator = simulator.get();
            analyzer.driver = std::move(simulator);
            break;
        }
    }
    return analyzer;
}

}  // namespace veltrim
