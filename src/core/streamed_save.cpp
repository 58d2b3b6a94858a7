#include "core/streamed_save.h"

namespace veltrim {

FsStatus SaveStreamAtomically(FileSystem& fs, const std::string& target, const NextChunk& next) {
    const std::string temporary = target + ".saving";  // the name SaveFileAtomically uses too
    FileSystem::Handle handle = -1;
    if (FsStatus status = fs.Create(temporary, handle); !status.Ok()) return status;

    FsStatus status;
    try {
        std::vector<uint8_t> chunk;
        while (status.Ok() && next(chunk)) status = fs.Write(handle, chunk.data(), chunk.size());
        if (status.Ok()) status = fs.Sync(handle);
    } catch (...) {
        fs.Close(handle);
        fs.Remove(temporary);
        throw;
    }
    if (FsStatus closed = fs.Close(handle); status.Ok()) status = closed;
    if (status.Ok()) status = fs.Rename(temporary, target);
    if (!status.Ok()) fs.Remove(temporary);
    return status;
}

}  // namespace veltrim
