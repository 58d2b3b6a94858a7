#pragma once

// The frames a capture thread hands to the program: a ring of interleaved samples that the
// thread fills and the program empties, with the places where frames were lost marked, so that
// the program never blocks the thread and no block joins the two sides of a gap.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "acquisition/sample_stream.h"

namespace veltrim {

class CaptureRing {
  public:
    CaptureRing(int channels, std::size_t capacityFrames);

    // The thread's side. Waits while the ring is full, until room is made or Close is called;
    // false once closed.
    bool Write(std::span<const float> frames);
    // Frames were lost before the next ones written.
    void MarkGap();
    // The source failed: the reader is told `reason` once it has read what came before.
    void Fail(const std::string& reason);
    // No more writes: a writer waiting for room returns.
    void Close();

    // The program's side: up to frames.size() / channels frames, never across a gap mark; an
    // empty read when nothing has arrived. `failure` is set once the ring is empty and failed.
    StreamRead Read(std::span<float> frames, std::string& failure);

  private:
    const std::size_t channels_;
    const std::size_t capacity_;  // frames
    std::vector<float> samples_;
    uint64_t written_ = 0;  // frames, from the start
    uint64_t read_ = 0;
    std::deque<uint64_t> gaps_;  // positions of frames that follow lost ones
    std::string failure_;
    bool closed_ = false;
    std::mutex mutex_;
    std::condition_variable room_;
};

}  // namespace veltrim
