#pragma once

// Whether a trial weight moved the vibration enough to be measured, and not so far that running
// with it is risky. The field's rule of thumb: on at least one response channel the 1x must change
// by 30 % of the amplitude it had before the weight went on, or by 30 degrees in phase.

#include <complex>
#include <string>
#include <string_view>

#include "core/global_values.h"

namespace veltrim {

inline constexpr double kAdequateChangePercent = 30;
inline constexpr double kAdequateChangeDegrees = 30;
inline constexpr double kRiskyChangeTimes = 3;  // the change against the amplitude before

struct TrialChange {
    int channel = 0;              // the channel the weight moved most (0: no readings)
    double amplitudePercent = 0;  // its amplitude's change, in percent of the amplitude before
    double phaseDegrees = 0;      // its phase's change, 0..180
    bool adequate = false;        // some channel changed 30 % in amplitude or 30 degrees
    bool risky = false;           // the weight moved some channel by more than 3 times its
                                  // amplitude before
    double suggestedWeight = 0;   // the least weight, in proportion to this one, that the rule
                                  // passes on some channel; 0 when adequate or not known
};

// How many times a trial weight whose effect is `effect` must grow for the rule to pass on a
// channel that read `before` without it: the smallest k > 0 at which before + k effect has changed
// by 30 % in amplitude or 30 degrees in phase (the effect grows in proportion to the weight).
// Infinite when no k does.
double AdequateTrialScale(std::complex<double> before, std::complex<double> effect);

// The run a plane's trial weight is measured against: the initial run, or the trial run of the
// last earlier plane whose trial weight stayed on (the run its effect was added to).
int ReferenceRunSlot(const GlobalValues& g, int plane);

// The change trial run `plane` (1-based) shows against its reference run.
TrialChange AssessTrialRun(const GlobalValues& g, int plane);

// The warning for the status bar and the balance weights window, with the caller's degree sign
// (see weight_text.h); empty when the weight is fine.
std::string TrialChangeWarning(int plane, const TrialChange& change, std::string_view degree);

}  // namespace veltrim
