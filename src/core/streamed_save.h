#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/file_system.h"

namespace veltrim {

// Fills `chunk` with the next piece of a file being saved; false once the file is complete.
using NextChunk = std::function<bool(std::vector<uint8_t>& chunk)>;

// Saves `target` from content made piece by piece, so that a file of any length is never held
// whole, with the care of SaveAtomically: on failure the target is as it was and the temporary
// file is gone; so too when `next` throws, and the fault goes on to the caller.
FsStatus SaveStreamAtomically(FileSystem& fs, const std::string& target, const NextChunk& next);

}  // namespace veltrim
