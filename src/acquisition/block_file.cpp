/*
 * Holds one file descriptor for the object's life and reads the wanted channels of a block by
 * absolute offset. No file position is kept between calls, so blocks can be read in any order.
 * After a failed open, Read returns false and the reason stays in error_.
 */
#include "acquisition/block_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>

#include "acquisition/regular_file.h"

namespace veltrim {

static_assert(std::endian::native == std::endian::little, "block files are little endian");

BlockFile::BlockFile(const std::string& path) {
    std::string problem;
    fd_ = OpenRegularFile(path, problem);
    if (fd_ < 0) error_ = "The file " + path + " " + problem + ".";
}

BlockFile::~BlockFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool BlockFile::Read(uint64_t index, std::span<float> block, std::span<const bool> wanted) {
    if (fd_ < 0 || wanted.empty()) return false;
    const std::size_t channelSize = block.size_bytes() / wanted.size();
    const uint64_t blockOffset = index * block.size_bytes();
    auto* bytes = reinterpret_cast<char*>(block.data());
    // Neighbouring wanted channels are read in one call: each call costs more than its bytes.
    for (std::size_t first = 0; first < wanted.size();) {
        if (!wanted[first]) {
            ++first;
            continue;
        }
        std::size_t end = first + 1;
        while (end < wanted.size() && wanted[end]) ++end;
        char* part = bytes + first * channelSize;
        const std::size_t size = (end - first) * channelSize;
        // With 8 channels of 1024 floats, channelSize is 4096 and a block 32768 bytes; channels 3
        // and 4 of block 2 are 8192 bytes from offset 65536 + 8192 = 73728.
        const uint64_t offset = blockOffset + first * channelSize;
        std::size_t done = 0;
        // pread may return fewer bytes than asked, so the rest is asked for again; 0 means the end
        // of the file. Runs read before a failure stay in the buffer.
        while (done < size) {
            const ssize_t n = ::pread(fd_, part + done, size - done, off_t(offset + done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error_ = n < 0 ? std::strerror(errno) : "The file ends inside a block.";
                return false;
            }
            done += std::size_t(n);
        }
        first = end;
    }
    return true;
}

}  // namespace veltrim
