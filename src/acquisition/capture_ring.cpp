/*
 * Moves frames from a writer to a reader through one buffer guarded by one mutex. Both positions
 * count frames from the start and do not wrap: their difference is the fill, and their remainder
 * by the capacity is the slot. Gap marks use the same count, which lets Read stop exactly at them.
 */
#include "acquisition/capture_ring.h"

#include <algorithm>

namespace veltrim {

CaptureRing::CaptureRing(int channels, std::size_t capacityFrames)
    : channels_(std::size_t(channels)),
      capacity_(std::max<std::size_t>(capacityFrames, 1)),
      samples_(capacity_ * channels_) {}

bool CaptureRing::Write(std::span<const float> frames) {
    std::size_t count = frames.size() / channels_;
    const float* from = frames.data();
    std::unique_lock lock(mutex_);
    while (count > 0) {
        // Waiting releases the mutex, so Read can make room. A span longer than the whole ring
        // therefore goes in piece by piece.
        room_.wait(lock, [&] { return closed_ || written_ - read_ < capacity_; });
        if (closed_) return false;
        const std::size_t free = capacity_ - std::size_t(written_ - read_);
        const std::size_t at = std::size_t(written_ % capacity_);
        // With capacity 8, written 14, read 9 and 5 frames to store, 3 are free but slot 6 leaves
        // 2 before the end; the next pass puts 1 at slot 0.
        const std::size_t n = std::min({count, free, capacity_ - at});
        std::copy_n(from, n * channels_, samples_.begin() + std::ptrdiff_t(at * channels_));
        written_ += n;
        from += n * channels_;
        count -= n;
    }
    return true;
}

void CaptureRing::MarkGap() {
    std::lock_guard lock(mutex_);
    // Losses with no frames written between them share one mark.
    if (gaps_.empty() || gaps_.back() != written_) gaps_.push_back(written_);
}

void CaptureRing::Fail(const std::string& reason) {
    std::lock_guard lock(mutex_);
    if (failure_.empty()) failure_ = reason;
}

void CaptureRing::Close() {
    {
        // Set under the mutex, so a writer about to sleep cannot miss the wake-up.
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    room_.notify_all();
}

StreamRead CaptureRing::Read(std::span<float> frames, std::string& failure) {
    StreamRead result;
    {
        std::lock_guard lock(mutex_);
        if (!gaps_.empty() && gaps_.front() <= read_) {
            result.gapBefore = true;
            while (!gaps_.empty() && gaps_.front() <= read_) gaps_.pop_front();
        }
        uint64_t until = written_;
        if (!gaps_.empty()) until = std::min(until, gaps_.front());
        std::size_t n = std::min<std::size_t>(frames.size() / channels_, until - read_);
        float* to = frames.data();
        while (n > 0) {
            const std::size_t at = std::size_t(read_ % capacity_);
            const std::size_t part = std::min(n, capacity_ - at);
            std::copy_n(samples_.begin() + std::ptrdiff_t(at * channels_), part * channels_, to);
            read_ += part;
            to += part * channels_;
            result.frames += part;
            n -= part;
        }
        // The failure is held back while frames or a gap remain to be reported.
        if (result.frames == 0 && read_ == written_ && !result.gapBefore) failure = failure_;
    }
    room_.notify_all();
    return result;
}

}  // namespace veltrim
