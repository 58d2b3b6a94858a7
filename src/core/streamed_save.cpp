/*
 * Writes a file chunk by chunk inside SaveAtomically, reusing one buffer and asking for no further
 * chunk once a write fails.
 */
#include "core/streamed_save.h"

namespace veltrim {

FsStatus SaveStreamAtomically(FileSystem& fs, const std::string& target, const NextChunk& next) {
    return SaveAtomically(fs, target, [&](FileSystem::Handle handle) {
        FsStatus status;
        std::vector<uint8_t> chunk;
        while (status.Ok() && next(chunk)) status = fs.Write(handle, chunk.data(), chunk.size());
        return status;
    });
}

}  // namespace veltrim
