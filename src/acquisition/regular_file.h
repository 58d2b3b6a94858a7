#pragma once

// Recordings and files of raw blocks are read from regular files only: a named pipe, a device
// or a folder in their place would make a read wait for ever or mean nothing.

#include <string>

namespace veltrim {

// What keeps `path` (through links) from being read as a regular file, in the operator's words
// ("does not exist", "is a named pipe (FIFO), not a regular file", ...), or "" when nothing does.
// Looks without opening, so it never waits.
std::string RegularFileProblem(const std::string& path);

// Opens `path` for reading when it is a regular file, without waiting on anything that took its
// place meanwhile: the descriptor, or -1 with the problem in `problem`.
int OpenRegularFile(const std::string& path, std::string& problem);

}  // namespace veltrim
