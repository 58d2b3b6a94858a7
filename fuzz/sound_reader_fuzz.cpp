#include <vector>

#include "acquisition/analyzer_driver.h"
#include "acquisition/sound_file_stream.h"

// A sound file from memory, through libsndfile's virtual I/O, opened and read to its end as the
// recording analyzer reads one. A damaged file may be refused (AnalyzerFault) at any point; what
// this target finds is anything else: a crash, a hang, an escaping exception, undefined behaviour.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        auto stream = veltrim::OpenSoundFileInMemory({data, size}, "recording \"fuzz\"", 1);
        stream->Start();
        std::vector<float> frames(1024 * std::size_t(stream->Channels()));
        // Enough reads for any input of the target's size; a reader that never ends stops here.
        for (int reads = 0; reads < 4096 && !stream->Read(frames).ended; ++reads) {
        }
        stream->Stop();
    } catch (const veltrim::AnalyzerFault&) {
    }
    return 0;
}
