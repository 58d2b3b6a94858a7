/*
 * Keeps an AnalyzerChoice as a small JSON object and rebuilds it from one. Reading limits the size
 * first, then checks the structure, parses, and hands the analyzer and channel map texts to
 * ParseAnalyzerOption and ParseChannelMap, so the file takes the same wording as those options. A
 * field that fails its check throws a Refusal, which ReadAnalyzerSettings turns into its error
 * text. Saving writes the texts those parsers read back.
 */
#include "acquisition/analyzer_settings.h"

#include <nlohmann/json.hpp>

#include "core/json_fields.h"

namespace veltrim {
namespace {

using Json = nlohmann::json;
using json_fields::Refusal;
using json_fields::Text;

constexpr uint64_t kLargestFile = 64 * 1024;

// A corner without an order is a first-order coupling; an order alone says nothing.
AcCoupling ReadCoupling(const Json& j) {
    AcCoupling coupling;
    if (j.contains("coupling_hz")) {
        coupling.cornerHz = json_fields::Number(j["coupling_hz"], "coupling_hz");
        // Both ends of the range are accepted; a corner outside it refuses the whole file.
        if (coupling.cornerHz < 0 || coupling.cornerHz > kHighestCouplingHz) {
            throw Refusal("coupling_hz", "must be from 0 to 1000");
        }
    }
    // The order is range-checked even without a corner, so a bad one still refuses the file.
    if (j.contains("coupling_order")) {
        coupling.order = json_fields::WholeNumber(j["coupling_order"], "coupling_order", 1,
                                                  kLargestCouplingOrder);
    }
    return coupling;
}

}  // namespace

std::string AnalyzerSettingsPath(const std::string& dataFolder) {
    return dataFolder + "/" + kAnalyzerSettingsName;
}

std::optional<AnalyzerChoice> ReadAnalyzerSettings(const FileSystem& fs,
                                                   const std::string& dataFolder,
                                                   std::string& error) {
    const std::string path = AnalyzerSettingsPath(dataFolder);
    uint64_t size = 0;
    // Returning without touching error lets the caller tell a missing file from a refused one.
    if (!fs.Size(path, size).Ok()) return std::nullopt;  // none kept yet
    const std::string refused = "The analyzer settings " + path + " are refused: ";
    // Checked before the read, so no more than the limit is ever asked for: 65536 bytes pass,
    // 65537 do not.
    if (size > kLargestFile) {
        error = refused + "the file is over 64 KiB.";
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    if (FsStatus status = fs.ReadRange(path, 0, size, bytes); !status.Ok()) {
        error = "Unable to read " + path + ".\n" + status.error;
        return std::nullopt;
    }
    try {
        json_fields::CheckStructure<Json>(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        const Json j = Json::parse(bytes.begin(), bytes.end());
        json_fields::CheckObject(j, "",
                                 {"analyzer", "channel_map", "coupling_hz", "coupling_order"},
                                 "the file", "settings");
        if (!j.contains("analyzer")) throw Refusal("analyzer", "is missing");
        std::string why;
        std::optional<AnalyzerChoice> choice =
            ParseAnalyzerOption(Text(j["analyzer"], "analyzer"), why);
        // Empty text is valid to ParseAnalyzerOption, which picks a default for it, but a file
        // must name its analyzer; why can then be empty, hence the fallback wording.
        if (!choice || Text(j["analyzer"], "analyzer").empty()) {
            throw Refusal("analyzer", why.empty() ? "must name an analyzer" : why);
        }
        if (j.contains("channel_map")) {
            const std::optional<ChannelMap> map =
                ParseChannelMap(Text(j["channel_map"], "channel_map"), why);
            if (!map) throw Refusal("channel_map", why);
            choice->stream.map = *map;
        }
        choice->stream.coupling = ReadCoupling(j);
        return choice;
    } catch (const Json::exception&) {
        error = refused + "it is not JSON.";
    } catch (const Refusal& refusal) {
        // The full stop is added here, so the refusal texts written above end without one.
        error = refused + refusal.what() + ".";
    }
    return std::nullopt;
}

FsStatus SaveAnalyzerSettings(FileSystem& fs, const std::string& dataFolder,
                              const AnalyzerChoice& choice) {
    Json j = {{"analyzer", AnalyzerOptionText(choice)}};
    // The option text leaves the channel map out, so it gets a field of its own; an identity map
    // gives empty text and is not written.
    if (const std::string map = ChannelMapText(choice.stream.map); !map.empty()) {
        j["channel_map"] = map;
    }
    if (choice.stream.coupling.Given()) {
        j["coupling_hz"] = choice.stream.coupling.cornerHz;
        j["coupling_order"] = choice.stream.coupling.order;
    }
    const std::string text = j.dump(2) + "\n";
    return SaveAtomically(fs, AnalyzerSettingsPath(dataFolder), [&](FileSystem::Handle handle) {
        return fs.Write(handle, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    });
}

}  // namespace veltrim
