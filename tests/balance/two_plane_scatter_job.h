#pragma once

// A two-plane job whose planes the sensors tell apart, with readings set by hand and the trim
// run's readings scattered, so each plane's confidence and balance quality can be worked out on
// paper. Shared by the printed report's test and the balance weights window's.
//
// Accelerometers on channels 2 and 3; trial weights 1 @ 0, removed. Plane 1 moves only channel 2
// and plane 2 only channel 3:
//   initial 4 @ 0 and 2 @ 0; trial run 1: 4 @ 90 and 2 @ 0; trial run 2: 4 @ 0 and 2 @ 90;
//   H11 = -4 + 4j, H22 = -2 + 2j; trim run 1 @ 0 and 0.5 @ 0.
// The trim solution: W1 = -1 / H11 = 0.125 + 0.125j and W2 = -0.5 / H22 = 0.125 + 0.125j, both
// 0.1768 @ 45. Each trim reading is averaged over 4 blocks that scatter by 0.08 each way (0.04
// for the average); the other readings are steady. dW1 / dT1 = -1 / H11 and dW2 / dT2 = -1 / H22,
// so the weights scatter by 0.04 / 5.657 = 0.007071 and 0.04 / 2.828 = 0.014142:
//   plane 1: weight 1.96 x 0.007071 = 0.01386, angle 0.01386 / 0.1768 rad = 4.49 degrees;
//   plane 2: weight 1.96 x 0.014142 = 0.02772, angle 0.02772 / 0.1768 rad = 8.98 degrees.
// The rotor: 100 kg at G 6.3 and 1800 RPM, 9549 x 6.3 x 100 / 1800 = 3342 g mm, 1671 a plane;
// weights in grams at 100 mm and 200 mm: residuals 17.7 and 35.4 g mm.

#include <complex>
#include <numbers>

#include "core/global_values.h"
#include "core/rotor_data.h"

namespace veltrim::test {

inline constexpr const char* kPlane1Confidence = "95 % confidence: \u00B1 .0139 @ \u00B1 4.5\u00B0";
inline constexpr const char* kPlane2Confidence = "95 % confidence: \u00B1 .0277 @ \u00B1 9.0\u00B0";

// The job in `g`, whose project already has its tach on channel 1.
inline void TwoPlaneScatterJob(GlobalValues& g) {
    g.SetChannelType(2, kAccelerometer);
    g.SetChannelType(3, kAccelerometer);
    for (int channel = 4; channel <= kChannels; ++channel) g.SetChannelType(channel, kUnused);
    g.Log.PlaneCount = 2;
    g.Log.ResponseCount = 2;
    g.RecomputeDerived();

    using Complex = std::complex<double>;
    const Complex j(0, 1);
    const Complex readings[4][2] = {{4.0, 2.0}, {4.0 * j, 2.0}, {4.0, 2.0 * j}, {1.0, 0.5}};
    for (int slot = 0; slot < 4; ++slot) {
        BalanceRun& run = g.Log.Runs[std::size_t(slot)];
        run.Speed = 1800;
        for (int c = 0; c < 2; ++c) {
            const Complex v = readings[slot][c];
            const double degrees = std::arg(v) * 180 / std::numbers::pi;
            run.Amp1x[std::size_t(1 + c)] = float(std::abs(v));
            run.Phase1x[std::size_t(1 + c)] = float(degrees < 0 ? degrees + 360 : degrees);
            run.Overall[std::size_t(1 + c)] = run.Amp1x[std::size_t(1 + c)];
            const double variance = slot == 3 ? 0.08 * 0.08 : 0;
            g.Spreads[std::size_t(slot)][std::size_t(1 + c)] = {4,
                                                                variance,
                                                                variance,
                                                                0,
                                                                run.Amp1x[std::size_t(1 + c)],
                                                                run.Phase1x[std::size_t(1 + c)]};
        }
        g.Log.RunHeaders[std::size_t(slot)].Speed = 1800;
    }
    for (int plane = 0; plane < 2; ++plane) {
        g.Log.Planes[std::size_t(plane)].WeightMag[0] = 1;
        g.Log.Planes[std::size_t(plane)].WeightAngle[0] = 0;
        g.Log.Planes[std::size_t(plane)].KeepTrialWeights = kFalse;
    }

    RotorData rotor;
    rotor.mass = 100;
    rotor.grade = 6.3;
    rotor.serviceSpeedRpm = 1800;
    rotor.planes = {{100, CorrectionWeightUnit::Gram}, {200, CorrectionWeightUnit::Gram}};
    g.Rotor = rotor;
}

}  // namespace veltrim::test
