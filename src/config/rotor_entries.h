#pragma once

// The configuration dialog's "Rotor" tab as typed: the rotor data the balance quality is judged
// by, the alarm limits and the printed report's parties, read into rotor data by the same rules
// the rotor data file and the command line apply, with a refusal naming its field.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/records.h"
#include "core/rotor_data.h"

namespace veltrim {

struct RotorPlaneEntry {
    std::string radius;  // in radiusUnit
    RadiusUnit radiusUnit = RadiusUnit::Millimetre;
    CorrectionWeightUnit weightUnit = CorrectionWeightUnit::Gram;
};

struct RotorEntries {
    std::string mass;
    MassUnit massUnit = MassUnit::Kilogram;
    std::string grade;  // "" or one of RotorGradeChoices()
    std::string serviceSpeed;
    std::array<RotorPlaneEntry, kMaxPlanes> planes;
    std::array<std::string, 2> bearings;
    std::array<std::string, kMaxResponseChannels> alarmLimits;  // by response column
    ReportParties parties;
};

// The fields of the tab, each with its caption (RotorFieldCaption), which is also the accessible
// name of its box.
enum class RotorField {
    Mass,
    MassUnit,
    Grade,
    ServiceSpeed,
    Radius,
    RadiusUnit,
    WeightUnit,
    BearingA,
    BearingB,
    AlarmLimit,
    // The report's parties, in the order of kReportPartyFields.
    Customer,
    Site,
    Machine,
    Tag,
    Technician,
};

// The field of kReportPartyFields[party].
RotorField RotorPartyField(std::size_t party);

// A field, with the plane (1-based) or the response channel's number it belongs to.
struct RotorFieldRef {
    RotorField field = RotorField::Mass;
    int index = 0;
    bool operator==(const RotorFieldRef&) const = default;
};

// "Rotor mass", "Plane 2 correction radius", "Ch 3 alarm limit", "Customer", ...
std::string RotorFieldCaption(RotorFieldRef field);

// The grade box's list: none, then the standard's grades ("0.4" ... "4000").
std::vector<std::string> RotorGradeChoices();

// The entries that show `rotor` (none: empty boxes) and `parties`.
RotorEntries EntriesOfRotor(const std::optional<RotorData>& rotor, const ReportParties& parties);

struct RotorEntriesRead {
    bool accepted = false;
    std::optional<RotorData> rotor;  // none when nothing was entered
    ReportParties parties;
    std::string message;  // why refused, naming the field
    RotorFieldRef field;  // the field refused
};

// Reads the entries of `planes` planes and the response channels `responseChannels` (channel
// numbers, in response column order). The mass, grade and every plane's radius go together (the
// service speed and the bearing distances with them); the alarm limits are each channel's or
// none; every box left empty is none.
RotorEntriesRead ReadRotorEntries(const RotorEntries& entries, int planes,
                                  const std::vector<int>& responseChannels);

}  // namespace veltrim
