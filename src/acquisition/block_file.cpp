#include "acquisition/block_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>

namespace veltrim {

static_assert(std::endian::native == std::endian::little, "block files are little endian");

BlockFile::BlockFile(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) error_ = std::strerror(errno);
}

BlockFile::~BlockFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool BlockFile::Read(uint64_t index, std::span<float> block, std::span<const bool> wanted) {
    if (fd_ < 0 || wanted.empty()) return false;
    const std::size_t channelSize = block.size_bytes() / wanted.size();
    const uint64_t blockOffset = index * block.size_bytes();
    auto* bytes = reinterpret_cast<char*>(block.data());
    for (std::size_t c = 0; c < wanted.size(); ++c) {
        if (!wanted[c]) continue;
        char* channel = bytes + c * channelSize;
        const uint64_t offset = blockOffset + c * channelSize;
        std::size_t done = 0;
        while (done < channelSize) {
            const ssize_t n =
                ::pread(fd_, channel + done, channelSize - done, off_t(offset + done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error_ = n < 0 ? std::strerror(errno) : "The file ends inside a block.";
                return false;
            }
            done += std::size_t(n);
        }
    }
    return true;
}

}  // namespace veltrim
