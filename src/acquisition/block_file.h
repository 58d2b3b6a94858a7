#pragma once

// A file of raw analyzer blocks (8 x BlockSize float32 volts each, channel after channel, little
// endian) read one block at a time straight into the block buffer: a batch of blocks is read
// at the speed the file system gives, with no copy in between.

#include <cstdint>
#include <span>
#include <string>

namespace veltrim {

class BlockFile {
  public:
    explicit BlockFile(const std::string& path);
    ~BlockFile();
    BlockFile(const BlockFile&) = delete;
    BlockFile& operator=(const BlockFile&) = delete;

    // Empty when the file is open, else what kept it from opening (it must be a regular file).
    const std::string& Error() const { return error_; }

    // Reads block `index` (from 0) into `block`, whose size is the block's: of its channels
    // (equal parts, as many as `wanted` has flags) only those wanted, the others left as they
    // are. False, with the system's error text in Error(), when one cannot be read whole.
    bool Read(uint64_t index, std::span<float> block, std::span<const bool> wanted);

  private:
    int fd_ = -1;
    std::string error_;
};

}  // namespace veltrim
