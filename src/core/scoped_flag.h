#pragma once

namespace veltrim {

// Sets a flag for the life of the guard and gives it back its value afterwards, so a window can
// tell its own changes (loading, moving its own cursor) from the operator's.
class ScopedFlag {
  public:
    explicit ScopedFlag(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
    ~ScopedFlag() { flag_ = before_; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

  private:
    bool& flag_;
    bool before_;
};

}  // namespace veltrim
