#pragma once

// A job's influence coefficients kept in a JSON file with what they were measured on, so that a
// later job on the same machine can be balanced from its initial run alone.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "balance/balance_calcs.h"
#include "balance/vectors.h"
#include "core/global_values.h"

namespace veltrim {

inline constexpr std::size_t kMaxCoefficientFileBytes = 1 << 20;

struct StoredChannel {
    int channel = 0;        // 1..8
    int type = 0;           // ChannelTypeCode, a response type (not tach/unused)
    std::string units;      // UTF-8 in the file and in this struct
    double mountAngle = 0;  // degrees
    bool operator==(const StoredChannel&) const = default;
};

struct StoredCoefficients {
    double speedRpm = 0;                  // the speed the coefficients were measured at
    std::vector<StoredChannel> channels;  // the response channels, in order
    int planes = 0;                       // 1..kMaxPlanes
    std::vector<bool> keepTrialWeights;   // one per plane
    std::string date;                     // "YYYY-MM-DD", when saved
    std::vector<std::vector<ComplexValue>> coefficients;  // [plane][response]
    bool operator==(const StoredCoefficients&) const = default;
};

// The file's name of a response type ("x probe"); empty for tach and unused.
std::string StoredTypeName(int type);

// What the job's last valid solution measured; speed = mean speed of the initial and trial runs
// that have one (0 when none has).
StoredCoefficients CoefficientsOfJob(const GlobalValues& g, const BalanceCalcs& calcs,
                                     const std::string& date);

// The file's text: pretty, 2-space indent; every coefficient reads back as the same float.
std::string StoredCoefficientsJson(const StoredCoefficients& stored);

// Nothing, with `error` naming the field and the problem, when the text is refused.
std::optional<StoredCoefficients> ParseStoredCoefficients(const std::string& text,
                                                          std::string& error);

// "" when the file fits the job running at `currentSpeedRpm`; else a message naming the
// mismatch.
std::string CoefficientsMismatch(const StoredCoefficients& stored, const GlobalValues& g,
                                 double currentSpeedRpm);

// Nothing, with `error` set ("<path>: <field>: <problem>"), when the file is refused.
std::optional<StoredCoefficients> ReadStoredCoefficientsFile(const std::string& path,
                                                             std::string& error);

// Saves without ever leaving a half-written file; on failure `error` holds the system's text and
// the previous file is kept. Coefficients the reader would refuse (no speed, a value that is not
// finite) are not saved.
bool WriteStoredCoefficientsFile(const std::string& path, const StoredCoefficients& stored,
                                 std::string& error);

}  // namespace veltrim
