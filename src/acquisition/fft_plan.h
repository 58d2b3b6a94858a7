#pragma once

// The real-to-complex transform of one block size, planned once per acquisition start. Plans are
// measured, which finds a markedly faster transform than estimating, and the measurements are
// kept as FFTW wisdom in a folder so that only the first start at each block size pays for them.

#include <fftw3.h>

#include <complex>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace veltrim {

// The file that keeps the measured plans, in the data folder.
inline constexpr const char* kFftWisdomFile = "VELTRIM.fftw";

// Where a processor without a data folder of its own (the command-line tool) keeps its plans:
// dataFolder when given, else the folder named by VELTRIM_DATA_DIR, else the per-user data
// folder (made if missing); empty when none can be had.
std::string FftWisdomFolder(const std::string& dataFolder);

// The transform is taken as FFTW takes a real one inside, as a complex transform of the n / 2
// sample pairs (x[2m] + j x[2m+1]), but the last step, which turns that into the bins, is left to
// the caller's own pass over the lines (see AmplitudesOfPacked): FFTW's step runs at a third of
// the speed of the rest of the transform, and done in the pass that reads the bins anyway it
// costs next to nothing.
class RealFft {
  public:
    // A plan for n samples, n even. With a folder, the plan is measured, reusing and extending
    // the wisdom kept there; a missing, unreadable or damaged wisdom file only costs the
    // measuring, and a wisdom file that cannot be written is left alone. Without a folder the
    // plan is estimated: quick to make, somewhat slower to run. FFTW's planner is not
    // thread-safe: plan from one thread.
    RealFft(int n, const std::string& wisdomFolder);
    ~RealFft();
    RealFft(const RealFft&) = delete;
    RealFft& operator=(const RealFft&) = delete;

    // n samples, aligned for SIMD, transformed by Execute().
    float* Input() { return in_.get(); }
    void Execute() { fftwf_execute(plan_); }
    // The complex transform of the sample pairs: n / 2 (re, im) pairs.
    const float* Packed() const { return &out_[0][0]; }
    // cos and -sin of 2 pi k / n for k = 0..n/2-1: the turns that take Packed() to the bins.
    const float* TwiddleCos() const { return twiddleCos_.data(); }
    const float* TwiddleSin() const { return twiddleSin_.data(); }
    // Bin k, 0..n/2, of the real transform.
    std::complex<float> Bin(std::size_t k) const;

  private:
    struct Free {
        void operator()(void* p) const { fftwf_free(p); }
    };
    std::size_t half_ = 0;  // n / 2
    std::unique_ptr<float[], Free> in_;
    std::unique_ptr<fftwf_complex[], Free> out_;
    std::vector<float> twiddleCos_, twiddleSin_;
    fftwf_plan plan_ = nullptr;
};

}  // namespace veltrim
