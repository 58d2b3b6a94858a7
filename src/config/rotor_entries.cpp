/*
 * Turns the text of the Rotor tab's boxes into rotor data and stored rotor data back into text.
 * Reading takes the quality data, the alarm limits and the report's parties in turn; a helper that
 * meets a bad entry throws a FieldRefusal, which ReadRotorEntries turns into a message and the
 * field to return to, so one problem is reported at a time. Number boxes holding only blanks count
 * as empty. Radii are typed in either unit but kept in millimetres, with the unit kept beside them
 * for showing them again.
 */
#include "config/rotor_entries.h"

#include <charconv>
#include <cmath>
#include <string>

#include "core/number_format.h"
#include "core/number_parse.h"
#include "core/rotor_data_file.h"

namespace veltrim {
namespace {

// A stored number as a box shows it: ten significant digits, so a radius kept in mm shows its
// inches as typed (152.4 mm is "6", not "6.000000000000001").
std::string Shown(double value) {
    // Ten digits with sign, point and exponent take at most 17 characters, as in
    // "-1.234567891e-308", so the result of to_chars needs no error check. It writes no
    // terminating null, hence the string built from a range.
    char text[32];
    // Whatever the locale: the boxes and ParseNumber take a decimal point.
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 10);
    return std::string(text, end.ptr);
}

// Strips spaces and tabs only, and gives "" for text that holds nothing else. For " 12.5 " the
// first kept index is 1 and the last 4, so four characters are copied.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A refusal of one field, worded as "<caption>: <what is wrong>.".
struct FieldRefusal {
    // Carries the plane or channel number too, where the field has one, so that the caption and
    // the focus find the right box.
    RotorFieldRef field;
    // Worded without the caption; ReadRotorEntries puts that in front and adds the full stop if it
    // is missing.
    std::string what;
};

// The number typed in a box that must hold one above 0 and at most `largest`, shown in `unit`.
double Positive(const std::string& typed, RotorFieldRef field, double largest,
                const std::string& unit = "") {
    const std::optional<double> value = ParseNumber(typed);
    if (!value) throw FieldRefusal{field, "the value is not a number"};
    if (!PositiveProblem(*value, largest).empty()) {
        // The unit is appended straight to the problem's text, so callers pass it with a leading
        // space, as " mm".
        throw FieldRefusal{field, PositiveProblem(*value, largest) + unit};
    }
    return *value;
}

const char* const kNeededWith =
    "needed with the other rotor data (the mass, the grade and each plane's correction radius go "
    "together)";

// Called once any quality box is filled, which makes the mass, the grade and each plane's radius
// required. Fields are checked in a fixed order and the first bad one is thrown. `planes` must not
// exceed kMaxPlanes, as e.planes is indexed unchecked.
RotorData ReadQualityData(const RotorEntries& e, int planes) {
    RotorData rotor;
    const std::string mass = Trimmed(e.mass);
    if (mass.empty()) throw FieldRefusal{{RotorField::Mass}, kNeededWith};
    rotor.mass = Positive(mass, {RotorField::Mass}, kMaxRotorMass);
    rotor.massUnit = e.massUnit;
    const std::string grade = Trimmed(e.grade);
    if (grade.empty()) throw FieldRefusal{{RotorField::Grade}, kNeededWith};
    const std::optional<double> g = ParseNumber(grade);
    if (!g || !IsBalanceQualityGrade(*g)) {
        throw FieldRefusal{{RotorField::Grade},
                           "must be one of 0.4, 1, 2.5, 6.3, 16, 40, 100, 250, 630, 1600 and "
                           "4000 mm/s"};
    }
    rotor.grade = *g;
    // Optional even among quality data: an empty box leaves the speed as RotorData starts it.
    const std::string speed = Trimmed(e.serviceSpeed);
    if (!speed.empty()) {
        rotor.serviceSpeedRpm =
            Positive(speed, {RotorField::ServiceSpeed}, kMaxServiceSpeedRpm, " RPM");
    }
    for (int p = 1; p <= planes; ++p) {
        const RotorPlaneEntry& entry = e.planes[std::size_t(p - 1)];
        const RotorFieldRef field{RotorField::Radius, p};
        const std::string radius = Trimmed(entry.radius);
        if (radius.empty()) throw FieldRefusal{field, kNeededWith};
        const bool inches = entry.radiusUnit == RadiusUnit::Inch;
        // The inch limit is rounded down to a whole number, so a radius at the limit never exceeds
        // kMaxRadiusMm once converted. A limit of 1000 mm, for example, would be 39.37 in and
        // become 39 in, which is 990.6 mm.
        const double largest =
            inches ? std::floor(kMaxRadiusMm / kMillimetresPerInch) : kMaxRadiusMm;
        const double typed = Positive(radius, field, largest, inches ? " in" : " mm");
        // Kept in mm to the digits an inch figure carries, so 6 in is 152.4 mm in the file
        // rather than 152.39999999999998.
        const double mm = inches ? ParseNumber(Shown(typed * kMillimetresPerInch)).value() : typed;
        // The weight unit comes before the radius unit here, the reverse of RotorPlaneEntry's
        // order.
        rotor.planes.push_back({mm, entry.weightUnit, entry.radiusUnit});
    }
    const std::string a = Trimmed(e.bearings[0]), b = Trimmed(e.bearings[1]);
    if (!a.empty() || !b.empty()) {
        if (a.empty() || b.empty()) {
            // The refusal names the empty box of the pair, not the one that was filled.
            throw FieldRefusal{{a.empty() ? RotorField::BearingA : RotorField::BearingB},
                               "needed with the other bearing's distance"};
        }
        // Braced values are evaluated left to right, so with both distances bad, bearing A is the
        // one refused.
        rotor.bearings = {Positive(a, {RotorField::BearingA}, kMaxBearingDistance),
                          Positive(b, {RotorField::BearingB}, kMaxBearingDistance)};
    }
    return rotor;
}

// Returns one limit per response channel in column order, or an empty list when no box is filled.
// With response channels 2 and 4, "3" in the first box and nothing in the second, the refusal
// names Ch 4: the field carries the channel number, not the column.
std::vector<double> ReadAlarmLimits(const RotorEntries& e,
                                    const std::vector<int>& responseChannels) {
    // Text left in boxes beyond the response channels in use is ignored.
    const std::size_t count = std::min(responseChannels.size(), e.alarmLimits.size());
    bool any = false;
    // A first pass finds whether any limit was entered, because an empty box is only wrong when
    // another is filled.
    for (std::size_t k = 0; k < count; ++k) any = any || !Trimmed(e.alarmLimits[k]).empty();
    if (!any) return {};
    std::vector<double> limits;
    for (std::size_t k = 0; k < count; ++k) {
        const RotorFieldRef field{RotorField::AlarmLimit, responseChannels[k]};
        const std::string limit = Trimmed(e.alarmLimits[k]);
        if (limit.empty()) {
            throw FieldRefusal{field,
                               "needed as well: each response channel has its limit, or none has"};
        }
        limits.push_back(Positive(limit, field, kMaxAlarmLimit));
    }
    return limits;
}

ReportParties ReadParties(const ReportParties& typed) {
    ReportParties parties;
    for (std::size_t i = 0; i < kReportPartyFields.size(); ++i) {
        // The table's member pointer picks the same field in the typed and the returned parties,
        // so a field is read by being in kReportPartyFields.
        const auto member = kReportPartyFields[i].member;
        const std::string text = Trimmed(typed.*member);
        const std::string problem = ReportPartyProblem(text);
        if (!problem.empty()) throw FieldRefusal{{RotorPartyField(i)}, problem};
        parties.*member = text;
    }
    return parties;
}

}  // namespace

// Relies on the party values of RotorField standing together in table order: party 2 is Customer +
// 2, which is Machine. `party` must be an index into kReportPartyFields.
RotorField RotorPartyField(std::size_t party) {
    return RotorField(std::size_t(RotorField::Customer) + party);
}

std::string RotorFieldCaption(RotorFieldRef f) {
    const std::string plane = "Plane " + std::to_string(f.index) + " ";
    switch (f.field) {
        case RotorField::Mass:
            return "Rotor mass";
        case RotorField::MassUnit:
            return "Mass unit";
        case RotorField::Grade:
            return "Balance quality grade";
        case RotorField::ServiceSpeed:
            return "Service speed";
        case RotorField::Radius:
            return plane + "correction radius";
        case RotorField::RadiusUnit:
            return plane + "radius unit";
        case RotorField::WeightUnit:
            return plane + "weight unit";
        case RotorField::BearingA:
            return "Bearing A distance";
        case RotorField::BearingB:
            return "Bearing B distance";
        case RotorField::AlarmLimit:
            return "Ch " + std::to_string(f.index) + " alarm limit";
        case RotorField::Customer:
        case RotorField::Site:
        case RotorField::Machine:
        case RotorField::Tag:
        case RotorField::Technician:
            // The inverse of RotorPartyField: the distance from Customer is the table index.
            return kReportPartyFields[std::size_t(f.field) - std::size_t(RotorField::Customer)]
                .caption;
    }
    return "";
}

std::vector<std::string> RotorGradeChoices() {
    std::vector<std::string> choices = {""};
    // Written by Shown, as EntriesOfRotor writes a stored grade, so the two texts match exactly
    // when the grade box looks one up in its list.
    for (double grade : kBalanceQualityGrades) choices.push_back(Shown(grade));
    return choices;
}

// The inverse of ReadRotorEntries, up to the ten digits Shown keeps. Parties are filled in even
// without rotor data, and alarm limits even without quality data.
RotorEntries EntriesOfRotor(const std::optional<RotorData>& rotor, const ReportParties& parties) {
    RotorEntries e;
    e.parties = parties;
    if (!rotor) return e;
    if (rotor->HasQualityData()) {
        e.mass = Shown(rotor->mass);
        e.massUnit = rotor->massUnit;
        e.grade = Shown(rotor->grade);
        // A speed of 0 means none was given and leaves the box empty, which reads back as none.
        if (rotor->serviceSpeedRpm > 0) e.serviceSpeed = Shown(rotor->serviceSpeedRpm);
        // Bounded by both sizes, so stored planes beyond the tab's rows are passed over.
        for (std::size_t p = 0; p < rotor->planes.size() && p < e.planes.size(); ++p) {
            const PlaneRotorData& plane = rotor->planes[p];
            const bool inches = plane.radiusUnit == RadiusUnit::Inch;
            e.planes[p] = {Shown(inches ? plane.radiusMm / kMillimetresPerInch : plane.radiusMm),
                           plane.radiusUnit, plane.weightUnit};
        }
        if (rotor->bearings) {
            e.bearings = {Shown((*rotor->bearings)[0]), Shown((*rotor->bearings)[1])};
        }
    }
    for (std::size_t k = 0; k < rotor->alarmLimits.size() && k < e.alarmLimits.size(); ++k) {
        e.alarmLimits[k] = Shown(rotor->alarmLimits[k]);
    }
    return e;
}

RotorEntriesRead ReadRotorEntries(const RotorEntries& e, int planes,
                                  const std::vector<int>& responseChannels) {
    RotorEntriesRead read;
    try {
        // The unit lists are not looked at: they have a value even when nothing was entered.
        bool quality = !Trimmed(e.mass).empty() || !Trimmed(e.grade).empty() ||
                       !Trimmed(e.serviceSpeed).empty() || !Trimmed(e.bearings[0]).empty() ||
                       !Trimmed(e.bearings[1]).empty();
        // A radius left in the row of a plane no longer used neither counts as an entry nor is
        // read.
        for (int p = 0; p < planes && p < kMaxPlanes; ++p) {
            quality = quality || !Trimmed(e.planes[std::size_t(p)].radius).empty();
        }
        RotorData rotor;
        if (quality) rotor = ReadQualityData(e, planes);
        // Bearing distances share the permissible unbalance between two planes; on any other
        // number they would be kept and never used.
        if (rotor.bearings && planes != 2) {
            throw FieldRefusal{{RotorField::BearingA},
                               "bearing distances apply to a job of two balance planes only; "
                               "this one has " +
                                   std::to_string(planes)};
        }
        rotor.alarmLimits = ReadAlarmLimits(e, responseChannels);
        read.parties = ReadParties(e.parties);
        // With neither quality data nor limits read.rotor stays empty, which tells the caller that
        // no rotor data were entered.
        if (quality || !rotor.alarmLimits.empty()) {
            // Whatever the boxes let through, the file's own rules have the last word.
            const std::string problem = RotorDataProblem(rotor);
            // RotorDataProblem returns text without a field, so the refusal is put on the mass,
            // the tab's first box.
            if (!problem.empty()) throw FieldRefusal{{RotorField::Mass}, problem};
            read.rotor = rotor;
        }
        read.accepted = true;
    } catch (const FieldRefusal& refusal) {
        // read.rotor needs no reset, because it is set after the last check that can throw; the
        // parties are filled earlier and are cleared below.
        read.field = refusal.field;
        std::string what = refusal.what;
        if (!what.empty() && what.back() != '.') what += '.';
        // Gives, for example, "Plane 2 correction radius: the value is not a number."
        read.message = RotorFieldCaption(refusal.field) + ": " + what;
        read.parties = {};
    }
    return read;
}

}  // namespace veltrim
