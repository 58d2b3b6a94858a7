#pragma once

// The analysis windows a time record is multiplied by before its FFT, with the two factors that
// undo what each window does to a line's amplitude and to the noise summed over lines.

#include <array>
#include <cstdint>
#include <span>

namespace veltrim {

// The analyzer's FftWindow codes.
enum FftWindowCode : int16_t {
    kNoWindow = 0,
    kHanningWindow = 1,
    kFlatTopWindow = 2,
    kBlackmanHarrisWindow = 3,
};

// Every window here is a sum of cosines over the record, in the periodic form an FFT expects:
// w(n) = a0 - a1 cos(x) + a2 cos(2x) - a3 cos(3x), x = 2 pi n / N.
using WindowTerms = std::array<double, 4>;
// An unknown code reads as no window: {1, 0, 0, 0}.
WindowTerms CosineTerms(int16_t window);

// The reciprocal of the window's coherent gain: a sinusoid centred on a line reads its full
// amplitude once multiplied by it. An unknown code reads as no window.
double WindowAmpFactor(int16_t window);
// The window's equivalent noise bandwidth in lines: the power summed over the lines of a
// windowed record is this much larger than the record's mean square (after WindowAmpFactor).
double WindowNoiseFactor(int16_t window);

// Fills `out` with the window over out.size() points. No window fills ones.
void FillWindow(int16_t window, std::span<float> out);

}  // namespace veltrim
