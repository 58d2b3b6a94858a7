#pragma once

// The real-to-complex transform of one block size, planned once per acquisition start. Plans are
// measured, which finds a markedly faster transform than estimating, and the measurements are
// kept as FFTW wisdom in a folder so that only the first start at each block size pays for them.

#include <fftw3.h>

#include <complex>
#include <cstddef>
#include <memory>
#include <string>

namespace veltrim {

// The file that keeps the measured plans, in the data folder.
inline constexpr const char* kFftWisdomFile = "VELTRIM.fftw";

// Where a processor without a data folder of its own (the command-line tool) keeps its plans:
// dataFolder when given, else the folder named by VELTRIM_DATA_DIR, else the per-user data
// folder (made if missing); empty when none can be had.
std::string FftWisdomFolder(const std::string& dataFolder);

class RealFft {
  public:
    // A plan for n samples. With a folder, the plan is measured, reusing and extending the wisdom
    // kept there; a missing, unreadable or damaged wisdom file only costs the measuring, and a
    // wisdom file that cannot be written is left alone. Without a folder the plan is estimated:
    // quick to make, somewhat slower to run. FFTW's planner is not thread-safe: plan from one
    // thread.
    RealFft(int n, const std::string& wisdomFolder);
    ~RealFft();
    RealFft(const RealFft&) = delete;
    RealFft& operator=(const RealFft&) = delete;

    // n samples, aligned for SIMD, transformed into bins 0..n/2 by Execute().
    float* Input() { return in_.get(); }
    const float* Bins() const { return &out_[0][0]; }  // (re, im) pairs
    std::complex<float> Bin(std::size_t k) const { return {out_[k][0], out_[k][1]}; }
    void Execute() { fftwf_execute(plan_); }

  private:
    struct Free {
        void operator()(void* p) const { fftwf_free(p); }
    };
    std::unique_ptr<float[], Free> in_;
    std::unique_ptr<fftwf_complex[], Free> out_;
    fftwf_plan plan_ = nullptr;
};

}  // namespace veltrim
