#pragma once

// The 1x of a record at the shaft's own frequency, wherever that frequency falls between two
// spectral lines: a transform at exactly that frequency, so neither a window's loss between
// lines nor the line's offset from the shaft reaches the reading, solved together with the
// sinusoid's own negative-frequency image, which a transform alone would take in near the low
// lines.

#include <array>
#include <complex>
#include <cstddef>
#include <span>
#include <vector>

#include "acquisition/fft_windows.h"
#include "acquisition/record_kernels.h"
#include "acquisition/shaft_angle.h"

namespace veltrim {

class ShaftComponent {
  public:
    // Sizes the tables for records of n samples.
    void Resize(std::size_t n);

    // Tunes to `cyclesPerSample` (the shaft frequency over the sample rate, above 0 and below
    // one half), with `terms` the window that Of()'s records carry. Once per block: every
    // channel of the block is read at the same frequency.
    void Tune(double cyclesPerSample, const WindowTerms& terms);
    // Tunes instead to the shaft's own angle through the record, as `angle` follows it from the
    // tach: every reading below is then taken against the shaft turn by turn, so a speed that
    // changes within the record bends no phase. `cyclesPerSample` is the shaft's mean frequency,
    // which places the whole turns; `window` the window that Of()'s records carry (empty for
    // none). With a steady shaft the readings are Tune()'s. Falls back to Tune() when `angle`
    // follows nothing.
    void TuneToAngle(const ShaftAngle& angle, double cyclesPerSample, const WindowTerms& terms,
                     std::span<const float> window);

    // The sinusoid at the tuned frequency in a record already multiplied by the window:
    // R e^(j phi) for R cos(2 pi f n + phi), n counted from the record's first sample (the
    // convention of a DFT bin). Zero until tuned.
    std::complex<double> Of(const float* windowed) const;
    // The same from the sums Σ x cos and Σ x sin of the windowed record against Tables(), taken
    // elsewhere (see PrepareRecord).
    std::complex<double> FromSums(const DotPair& sums) const;
    // The tuned sinusoid's tables over the record, none until tuned: what Of() reads against.
    PhasorTables Tables() const;

    // The same from a record without a window, read over the most whole turns of the shaft the
    // record holds, centred in it, with the partial samples at both ends weighed in. Over whole
    // turns every harmonic of the shaft is orthogonal to the 1x, where a record cut anywhere
    // else lets them leak in at a rate falling only as 1 / lines: this reads the tach, whose
    // pulses are all harmonics, and the channels when no window is chosen. A shaft exactly on a
    // line is read over the record less one turn.
    std::complex<double> OfWholeTurns(const float* record) const;

  private:
    // The inverse of a fit's normal matrix [[Σ w cos², Σ w cos sin], [.., Σ w sin²]], from
    // Σ w and Σ w e^(j 2 step n); invalid when the two columns are too near alike.
    struct Fit {
        bool valid = false;
        double i00 = 0, i01 = 0, i11 = 0;
        void Invert(double sum, std::complex<double> doubled);
        std::complex<double> Solve(double sumCos, double sumSin) const;
    };
    // A sample at an end of the whole turns and how far its weight departs from the run of ones.
    struct EndWeight {
        std::size_t sample = 0;
        double extra = 0;
    };

    void FillTables(double step);
    void TuneWholeTurns(double step);
    // Places the run of whole turns; false where the record holds none.
    bool PlaceWholeTurns(double step);
    // Σ w e^(j 2 a) of the tables' angle a over the record, with weights w (none: 1), and
    // Σ e^(j 2 a) over the run of whole turns when it is placed.
    struct DoubledSums {
        std::complex<double> weighted, turns;
    };
    DoubledSums SumDoubled(const float* weights, bool wholeTurns) const;

    static constexpr std::size_t kStretch = 256;
    std::size_t n_ = 0;
    std::vector<float> cos_, sin_;  // of 2 pi f n
    std::array<float, kStretch> stretchCos_{}, stretchSin_{};
    Fit windowFit_, turnsFit_;
    std::size_t first_ = 0, last_ = 0;  // the run of whole weights
    std::array<EndWeight, 4> ends_{};
};

}  // namespace veltrim
