#pragma once

// What the project file's fixed layout has no room for, kept beside it in PROJECT.rotor.json: the
// rotor's data for judging its balance quality grade, and the spread of each written run's 1x
// over the blocks it was averaged from, which says how far each correction can be trusted.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records.h"

namespace veltrim {

enum class MassUnit { Kilogram, Pound };
enum class CorrectionWeightUnit { Gram, Ounce };
enum class RadiusUnit { Millimetre, Inch };

inline constexpr double kKilogramsPerPound = 0.45359237;
inline constexpr double kGramsPerOunce = 28.349523125;
inline constexpr double kMillimetresPerInch = 25.4;

// The balance quality grades of ISO 21940-11, in mm/s.
inline constexpr std::array<double, 11> kBalanceQualityGrades = {0.4, 1,   2.5, 6.3,  16,  40,
                                                                 100, 250, 630, 1600, 4000};

bool IsBalanceQualityGrade(double grade);

// The units' names in the rotor data file and on the command line: "kg" and "lb", "g" and "oz";
// nothing for any other name.
std::optional<MassUnit> MassUnitNamed(std::string_view name);
const char* MassUnitName(MassUnit unit);
std::optional<CorrectionWeightUnit> WeightUnitNamed(std::string_view name);
const char* WeightUnitName(CorrectionWeightUnit unit);
// "mm" and "in".
std::optional<RadiusUnit> RadiusUnitNamed(std::string_view name);
const char* RadiusUnitName(RadiusUnit unit);

// Where each plane's weights are fitted: the radius in millimetres, and the unit its weights are
// typed in (the job's weights carry no unit of their own). The radius is shown in the unit it was
// entered in; a radius in inches gives the permissible unbalance in oz·in as well.
struct PlaneRotorData {
    double radiusMm = 0;
    CorrectionWeightUnit weightUnit = CorrectionWeightUnit::Gram;
    RadiusUnit radiusUnit = RadiusUnit::Millimetre;
    bool operator==(const PlaneRotorData&) const = default;
};

struct RotorData {
    double mass = 0;
    MassUnit massUnit = MassUnit::Kilogram;
    double grade = 0;            // mm/s, one of kBalanceQualityGrades
    double serviceSpeedRpm = 0;  // 0: the speed the job measured
    std::vector<PlaneRotorData> planes;
    // Distances from the rotor's centre of mass to bearing A (beside plane 1) and bearing B
    // (beside the last plane), in any one length unit; without them the planes share equally.
    std::optional<std::array<double, 2>> bearings;
    // Per response channel, in that channel's units: the min-max solution weighs each channel's
    // predicted 1x against its limit. Empty: every channel counts alike.
    std::vector<double> alarmLimits;
    bool operator==(const RotorData&) const = default;

    // Whether the data the balance quality is judged by (mass, grade, radii, ...) are given;
    // without them the rotor data hold alarm limits alone.
    bool HasQualityData() const {
        return mass != 0 || grade != 0 || !planes.empty() || serviceSpeedRpm != 0 || bearings;
    }
    double MassKg() const { return massUnit == MassUnit::Pound ? mass * kKilogramsPerPound : mass; }
};

// The spread of one channel's 1x over the blocks of a run's average: the sample covariance of
// one block's 1x vector (real and imaginary parts) about the average.
struct OneXSpread {
    int32_t blocks = 0;  // blocks averaged; with fewer than 2 the spread is not known
    double varRe = 0;
    double varIm = 0;
    double covReIm = 0;
    // The run's 1x reading the spread was measured with: a reading typed over, or taken again,
    // leaves the spread behind.
    float amplitude = 0;
    float phase = 0;
    bool operator==(const OneXSpread&) const = default;

    // Measured from some blocks; known (a spread can be told) from two on.
    bool Measured() const { return blocks >= 1; }
    bool Known() const { return blocks >= 2; }
    // Whether this is the spread of `run`'s reading on `channel` (1-based).
    bool BelongsTo(const BalanceRun& run, int channel) const {
        return Measured() && run.Amp1x[std::size_t(channel - 1)] == amplitude &&
               run.Phase1x[std::size_t(channel - 1)] == phase;
    }
};

// Who and what a printed report is for: the customer, the site, the machine and its tag, and the
// technician who balanced it. Each may be empty.
struct ReportParties {
    std::string customer;
    std::string site;
    std::string machine;
    std::string tag;
    std::string technician;
    bool operator==(const ReportParties&) const = default;

    bool Empty() const { return *this == ReportParties{}; }
};

// Each of the report's parties: its name in the rotor data file and on the command line
// ("--customer"), and its caption in the windows and the reports.
struct ReportPartyField {
    const char* key;
    const char* caption;
    std::string ReportParties::*member;
};
inline constexpr std::array<ReportPartyField, 5> kReportPartyFields = {{
    {"customer", "Customer", &ReportParties::customer},
    {"site", "Site", &ReportParties::site},
    {"machine", "Machine", &ReportParties::machine},
    {"tag", "Tag", &ReportParties::tag},
    {"technician", "Technician", &ReportParties::technician},
}};

using RunSpread = std::array<OneXSpread, kChannels>;
using RunSpreads = std::array<RunSpread, kRunSlots>;

}  // namespace veltrim
