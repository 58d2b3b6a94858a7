#include <cstdlib>

#include "acquisition/analyzer_settings.h"
#include "memory_file_system.h"

// Whatever the reader of the analyzer choice accepts must read back the same once saved, or the
// choice would change with every start of the program.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    veltrim::fuzz::MemoryFileSystem fs;
    fs.files[veltrim::AnalyzerSettingsPath("/data")].assign(data, data + size);
    std::string error;
    const auto read = veltrim::ReadAnalyzerSettings(fs, "/data", error);
    if (!read) return 0;
    fs.files.clear();
    if (!veltrim::SaveAnalyzerSettings(fs, "/data", *read).Ok()) std::abort();
    const auto again = veltrim::ReadAnalyzerSettings(fs, "/data", error);
    if (!again || veltrim::AnalyzerOptionText(*again) != veltrim::AnalyzerOptionText(*read) ||
        veltrim::ChannelMapText(again->stream.map) != veltrim::ChannelMapText(read->stream.map)) {
        std::abort();
    }
    return 0;
}
