#pragma once

// What a block's tach record says of the tach itself: whether any pulse crossed the trigger
// level at all (and where the signal lay instead), whether the shaft's speed jumped from one turn
// to the next, and the trigger a record's own pulses call for.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace veltrim {

// A turn that takes more than this share longer or shorter than the turn before it, within one
// block, is no shaft a machine drives: a pulse missed, ringing counted, or a level at the edge.
inline constexpr double kUnsteadyTurnJump = 0.05;

// The tach of one block, in the trigger's units (volts times the tach's engineering units per
// volt, about the record's mean, as the trigger compares them).
struct TachVerdict {
    int channel = 0;
    double level = 0;
    double low = 0;   // the record's lowest value
    double high = 0;  // and its highest
    bool crossed = true;
    // The largest change of a turn's length from the turn before, as a share of the earlier
    // turn; 0 with fewer than two whole turns.
    double turnJump = 0;

    bool Silent() const { return !crossed; }
    bool Unsteady() const { return turnJump > kUnsteadyTurnJump; }
};

// "No tach pulse crossed -1.000 V on channel 1 (the signal spans -0.10 to 5.00 V)".
std::string SilentTachText(const TachVerdict& verdict);
// "Unsteady tach on channel 1: a turn 12.5 % longer or shorter than the one before".
std::string UnsteadyTachText(const TachVerdict& verdict);

// The largest jump of a turn's length between successive turns. `crossings` are the trigger's
// crossing positions in order (any unit of time); a turn spans `pulsesPerTurn` crossings, so
// each turn is compared with the one before that starts on the same mark. 0 when
// `pulsesPerTurn` is below 1 or the crossings hold fewer than two turns.
double LargestTurnJump(std::span<const double> crossings, int pulsesPerTurn);

// The lowest and highest value of `volts` times `scale`, about the record's mean.
struct SignalSpan {
    double low = 0;
    double high = 0;
};
SignalSpan SpanAboutMean(std::span<const float> volts, double scale);

// The trigger a tach record's own pulses call for: the level at the middle of the pulses'
// swing (about the record's mean, in volts times `euPerVolt`) and the slope of their leading
// edge: a signal that spends most of its time low has pulses that rise, one that spends most of
// its time high has pulses that fall. Nothing for a record without a swing.
struct TriggerSetting {
    double level = 0;
    int16_t slope = 1;  // 1 positive-going, 0 negative-going
};
std::optional<TriggerSetting> TriggerFromSignal(std::span<const float> volts, double euPerVolt);

}  // namespace veltrim
