#include "acquisition/rotor_model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace veltrim {

ComplexValue OneTimesVector(const RotorModel& rotor, int channel, const PlaneWeights& mounted) {
    if (channel < 1 || channel > kChannels) return {};
    const ChannelResponse& c = rotor.Channels[channel - 1];
    const ComplexValue runout = PolarToRect(c.Runout.magnitude, c.Runout.angle);
    double re = runout.re, im = runout.im;
    for (int p = 0; p < kMaxPlanes; ++p) {
        const ComplexValue response = PolarToRect(c.Response[p].magnitude, c.Response[p].angle);
        if (response.re == 0 && response.im == 0) continue;
        const ComplexValue u = PolarToRect(rotor.Unbalance[p].magnitude, rotor.Unbalance[p].angle);
        double wRe = u.re, wIm = u.im;
        for (const PolarVector& w : mounted[p]) {
            const ComplexValue v = PolarToRect(w.magnitude, w.angle);
            wRe += v.re;
            wIm += v.im;
        }
        re += double(response.re) * wRe - double(response.im) * wIm;
        im += double(response.re) * wIm + double(response.im) * wRe;
    }
    return MakeComplex(re, im);
}

RotorModel BuiltInRotor() {
    RotorModel r;
    // 29.67 Hz lies a third of the way between lines of the default 1.25 Hz resolution, so the
    // program's handling of a speed off the lines is exercised from the first run.
    r.SpeedRpm = 1780;
    r.WanderRpm = 2;
    r.WanderPeriodS = 30;
    r.Seed = 7;
    r.Unbalance = {{{3.0f, 40},
                    {2.5f, 200},
                    {4.0f, 290},
                    {2.5f, 120},
                    {3.5f, 10},
                    {2.0f, 250},
                    {2.8f, 160},
                    {1.2f, 330}}};

    // Channel c sits nearest plane c - 1 and sees the other planes less the farther they are:
    // a neighbour at 15 % of the smaller of the two near responses, each step beyond 0.4 times
    // that. The off-diagonal terms of any row or column then add up to at most half of its
    // diagonal one, so every leading block of channels 2.. by planes 1.. is strictly diagonally
    // dominant and the multi-plane solutions stay well conditioned. About 0.1 g per weight unit
    // keeps a few units' unbalance at some tenths of a g, far from the default full scale.
    const double nearAmplitude[kMaxPlanes] = {0.10, 0.09, 0.11, 0.08, 0.12, 0.10, 0.09, 0.10};
    for (int channel = kFirstResponseChannel; channel <= kChannels; ++channel) {
        ChannelResponse& c = r.Channels[channel - 1];
        const int own = channel - 1;  // its plane, 1-based
        const double nearPhase = 30.0 + 45.0 * (channel - kFirstResponseChannel);
        for (int plane = 1; plane <= kMaxPlanes; ++plane) {
            const int distance = std::abs(plane - own);
            double amplitude = nearAmplitude[own - 1];
            if (distance > 0) {
                amplitude = 0.15 * std::min(nearAmplitude[own - 1], nearAmplitude[plane - 1]) *
                            std::pow(0.4, distance - 1);
            }
            const double phase = std::fmod(nearPhase + 35.0 * (plane - own) + 360.0, 360.0);
            c.Response[plane - 1] = {float(amplitude), float(phase)};
        }
        c.Runout = {0.005f, float(std::fmod(15.0 + 50.0 * channel, 360.0))};
        c.Harmonic2x = {0.03f, float(std::fmod(80.0 + 70.0 * channel, 360.0))};
        c.NoiseRms = 0.002;
    }
    return r;
}

void KeepUnbalanceInPlanes(RotorModel& rotor, int planes) {
    for (int p = std::max(planes, 0); p < kMaxPlanes; ++p) rotor.Unbalance[p] = {};
}

double SuggestedTrialWeight(const RotorModel& rotor, int planes) {
    double weight = 0;
    for (int p = 1; p <= planes && p + 1 <= kChannels; ++p) {
        const ComplexValue initial = OneTimesVector(rotor, p + 1, PlaneWeights{});
        const double response = rotor.Channels[p].Response[p - 1].magnitude;
        if (response > 0)
            weight = std::max(weight, std::hypot(initial.re, initial.im) / 3 / response);
    }
    return weight;
}

}  // namespace veltrim
