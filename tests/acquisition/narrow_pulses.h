#pragma once

// A recording of known truth with a short tach pulse: an optical pickup's 5 V, 1.2 ms pulse once
// a turn at 1480 RPM (3 % of a turn), with 100 us linear edges, and one accelerometer whose 1x
// peaks a known angle after each pulse centre. Volts as functions of time, and the recording of
// both inputs at 48 kHz (the tach on a 10 V full scale, the accelerometer on 1 V).

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "acquisition/sound_file_writer.h"

namespace veltrim::test {

struct NarrowPulses {
    double rate = 48000;
    double rpm = 1480;
    double width = 1.2e-3;        // seconds at half height
    double rise = 100e-6;         // seconds, each edge
    double height = 5.0;          // volts
    double baseline = -0.1;       // volts, a little below 0 as through an audio input
    double sign = 1;              // -1 turns the whole tach signal over: negative-going pulses
    double firstCentre = 0.0137;  // seconds
    double tachFullScale = 10.0;
    double amplitude = 0.3;  // the accelerometer's 1x peak, volts of its 1 V full scale
    double lagDegrees = 70;

    double Period() const { return 60.0 / rpm; }

    double TachVolts(double t) const {
        const double d = std::abs(std::remainder(t - firstCentre, Period()));
        const double half = width / 2;
        double share = 0;
        if (d <= half - rise / 2) {
            share = 1;
        } else if (d < half + rise / 2) {
            share = (half + rise / 2 - d) / rise;
        }
        return sign * (baseline + height * share);
    }

    double ResponseVolts(double t) const {
        const double turns = (t - firstCentre) / Period();
        return amplitude *
               std::cos(2 * std::numbers::pi * turns - lagDegrees * std::numbers::pi / 180);
    }

    // When the leading edge of the pulse centred at `centre` passes `volts` (of the turned-over
    // signal when sign is -1).
    double LeadingEdgeAt(double centre, double volts) const {
        const double share = (sign * volts - baseline) / height;
        return centre - width / 2 - rise / 2 + share * rise;
    }

    void Write(const std::string& path, double seconds) const {
        std::vector<float> frames;
        const auto count = std::size_t(seconds * rate);
        frames.reserve(2 * count);
        for (std::size_t n = 0; n < count; ++n) {
            const double t = double(n) / rate;
            frames.push_back(float(TachVolts(t) / tachFullScale));
            frames.push_back(float(ResponseVolts(t)));
        }
        SoundFileWriter writer(path, SoundContainer::Wav, SoundSamples::Float, 2, int(rate));
        writer.Write(frames);
        writer.Close();
    }
};

}  // namespace veltrim::test
