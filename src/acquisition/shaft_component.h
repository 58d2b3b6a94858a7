#pragma once

// The 1x of a windowed record at the shaft's own frequency, wherever that frequency falls between
// two spectral lines: a transform at exactly that frequency, so neither the window's loss between
// lines nor the line's offset from the shaft reaches the reading, solved together with the
// sinusoid's own negative-frequency image, which a transform alone would take in near the low
// lines (with no window, at every line).

#include <complex>
#include <cstddef>
#include <vector>

#include "acquisition/fft_windows.h"

namespace veltrim {

class ShaftComponent {
  public:
    // Sizes the tables for records of n samples.
    void Resize(std::size_t n);

    // Tunes to `cyclesPerSample` (the shaft frequency over the sample rate, above 0 and below
    // one half) for records multiplied by the window `terms`. Once per block: every channel of
    // the block is read at the same frequency.
    void Tune(double cyclesPerSample, const WindowTerms& terms);

    // Tunes for records with no window. These are read over the most whole turns of the shaft
    // the record holds, centred in it, with the partial samples at both ends weighed in: over
    // whole turns every harmonic of the shaft, the tach pulses' among them, is orthogonal to the
    // 1x, where a record cut anywhere else would let them leak in at a rate falling only as
    // 1 / lines. A shaft exactly on a line gives the record less one turn.
    void TuneWholeTurns(double cyclesPerSample);

    // The sinusoid at the tuned frequency in a record of n samples already multiplied by the
    // window: R e^(j phi) for R cos(2 pi f n + phi), n counted from the record's first sample
    // (the convention of a DFT bin). Zero until tuned.
    std::complex<double> Of(const float* windowed) const;

  private:
    void FillTables(double step);
    void Invert(double cc, double cs, double ss, double scale);

    std::vector<float> cos_, sin_;  // of 2 pi f n, times the turns' weights without a window
    bool tuned_ = false;
    // The inverse of the fit's normal matrix, [[Σ w cos², Σ w cos sin], [.., Σ w sin²]].
    double inverse00_ = 0, inverse01_ = 0, inverse11_ = 0;
};

}  // namespace veltrim
