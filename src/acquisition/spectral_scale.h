#pragma once

// The per-channel constants that turn an FFT of volts into the readings the operator sees: the
// line spacing, the spectrum scale with its units and integration, the low cut line, and the
// Hanning window's correction for a frequency that falls between two lines.

#include <cstdint>

namespace veltrim {

// The analyzer samples at this multiple of the analysis frequency.
inline constexpr double kSampleRatio = 2.56;

enum IntegrationCode : int16_t {
    kNoIntegration = 0,
    kSingleIntegration = 1,
    kDoubleIntegration = 2
};

// Hz between spectral lines.
double LineSpacing(int32_t blockSize, double analysisFrequency);

// What multiplies the square root of a line's single-sided power (volts squared) to read the
// channel's units: RMS for an accelerometer, peak for a velocity channel, peak-to-peak for the
// other types (probes). With integration, the result is still to be divided by the line's
// frequency (single) or its square (double). integrationUnits picks the g and displacement units:
// 0 g's/ips/mils, 1 g's/mmps/microns, 2 g's/ips/in, 3 g's/mmps/mm.
double SpectrumScale(int16_t channelType, int16_t integration, int16_t integrationUnits,
                     double euPerVolt, int16_t fftWindow);

// The highest line a channel zeroes in its spectrum, never below 1 so the DC line always goes.
// Integrated channels cut at their configured cutoff; a probe's first lines are gap drift.
int LowCutLine(int integration, int channelType, int32_t blockSize, double analysisFrequency,
               double lowCutoffSingle, double lowCutoffDouble);

}  // namespace veltrim
