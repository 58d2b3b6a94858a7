// The Rotor tab's entries read into rotor data: nothing entered is no rotor data, whole entries
// read as typed (inches kept as millimetres), the quality data and the alarm limits each go
// together, and every refusal names its field as the tab captions it.

#include "config/rotor_entries.h"

#include <gtest/gtest.h>

#include <functional>

namespace veltrim {
namespace {

// Two planes watched by channels 2 and 3, as an operator fills the tab.
RotorEntries TwoPlanes() {
    // A complete set of entries that is accepted as it stands. The refusal cases each spoil one
    // part of it, so whatever is refused there comes from that change.
    RotorEntries e;
    e.mass = "120";
    e.massUnit = MassUnit::Pound;
    e.grade = "2.5";
    // The blanks around the speed, and those around the site below, are there to show that reading
    // trims them.
    e.serviceSpeed = " 1780 ";
    e.planes[0] = {"150", RadiusUnit::Millimetre, CorrectionWeightUnit::Gram};
    e.planes[1] = {"6", RadiusUnit::Inch, CorrectionWeightUnit::Ounce};
    e.bearings = {"400", "600"};
    // Limits go by position among the response channels, not by channel number: with channels 2
    // and 3, index 0 belongs to channel 2 and index 1 to channel 3.
    e.alarmLimits[0] = "0.1";
    e.alarmLimits[1] = "0.25";
    e.parties = {"Northfield Mills", " Hall 2 ", "ID fan 3", "F-103", "J. Marsh"};
    return e;
}

const std::vector<int> kChannels23 = {2, 3};

// Empty boxes are accepted, so a caller has to look at both results: accepted says that nothing
// was wrong, and rotor says whether there is any data.
TEST(RotorEntries, NothingEnteredIsNoRotorData) {
    const RotorEntriesRead read = ReadRotorEntries(RotorEntries{}, 2, kChannels23);
    ASSERT_TRUE(read.accepted) << read.message;
    EXPECT_FALSE(read.rotor);
    EXPECT_TRUE(read.parties.Empty());
}

// Follows the entries through a full round: read into rotor data, turned back into box texts by
// EntriesOfRotor, and read again with the same result.
TEST(RotorEntries, WholeEntriesReadAsTypedAndShowAgainAsTyped) {
    const RotorEntriesRead read = ReadRotorEntries(TwoPlanes(), 2, kChannels23);
    // Asserted rather than expected, because the lines below dereference the rotor, which is
    // absent after a refusal.
    ASSERT_TRUE(read.accepted) << read.message;
    ASSERT_TRUE(read.rotor);
    const RotorData& r = *read.rotor;
    EXPECT_EQ(r.mass, 120);
    EXPECT_EQ(r.massUnit, MassUnit::Pound);
    EXPECT_EQ(r.grade, 2.5);
    EXPECT_EQ(r.serviceSpeedRpm, 1780);
    ASSERT_EQ(r.planes.size(), 2u);
    EXPECT_EQ(r.planes[0], (PlaneRotorData{150, CorrectionWeightUnit::Gram}));
    // The comparison is exact: 6 in times 25.4 must come out as the double written 152.4, not
    // merely close to it.
    EXPECT_EQ(r.planes[1].radiusMm, 152.4);  // 6 in, as the file shows it
    EXPECT_EQ(r.planes[1].radiusUnit, RadiusUnit::Inch);
    EXPECT_EQ(r.planes[1].weightUnit, CorrectionWeightUnit::Ounce);
    EXPECT_EQ(r.bearings, (std::array<double, 2>{400, 600}));
    EXPECT_EQ(r.alarmLimits, (std::vector<double>{0.1, 0.25}));
    EXPECT_EQ(read.parties,
              (ReportParties{"Northfield Mills", "Hall 2", "ID fan 3", "F-103", "J. Marsh"}));

    // Shown again, the boxes hold what was typed: the inches as inches.
    const RotorEntries shown = EntriesOfRotor(read.rotor, read.parties);
    // The radius is kept in millimetres, so showing "6" again needs the unit stored beside it to
    // convert 152.4 back.
    EXPECT_EQ(shown.planes[1].radius, "6");
    EXPECT_EQ(shown.mass, "120");
    // The number is formatted anew, so the blanks typed around it are gone.
    EXPECT_EQ(shown.serviceSpeed, "1780");
    EXPECT_EQ(shown.alarmLimits[1], "0.25");
    const RotorEntriesRead again = ReadRotorEntries(shown, 2, kChannels23);
    ASSERT_TRUE(again.accepted) << again.message;
    EXPECT_EQ(again.rotor, read.rotor);
    EXPECT_EQ(again.parties, read.parties);
}

// The alarm limits alone are enough to make rotor data, with the mass, grade and radii left empty,
// while the names of the parties alone are not. A caller therefore has to ask HasQualityData
// before relying on the mass or the grade.
TEST(RotorEntries, AlarmLimitsStandAloneAndPartiesNeedNoRotor) {
    RotorEntries e;
    e.alarmLimits[0] = "0.1";
    e.alarmLimits[1] = "0.2";
    e.parties.customer = "Northfield Mills";
    const RotorEntriesRead read = ReadRotorEntries(e, 1, kChannels23);
    ASSERT_TRUE(read.accepted) << read.message;
    ASSERT_TRUE(read.rotor);
    EXPECT_FALSE(read.rotor->HasQualityData());
    EXPECT_EQ(read.rotor->alarmLimits, (std::vector<double>{0.1, 0.2}));
    EXPECT_EQ(read.parties.customer, "Northfield Mills");

    RotorEntries partiesOnly;
    partiesOnly.parties.tag = "F-103";
    const RotorEntriesRead parties = ReadRotorEntries(partiesOnly, 1, kChannels23);
    ASSERT_TRUE(parties.accepted) << parties.message;
    EXPECT_FALSE(parties.rotor);
    EXPECT_EQ(parties.parties.tag, "F-103");
}

TEST(RotorEntries, ARefusalNamesItsField) {
    struct Case {
        // Alters a fresh copy of the TwoPlanes entries just before they are read.
        std::function<void(RotorEntries&)> change;
        // The job's number of planes, which decides how many radii are read and whether bearing
        // distances may be given.
        int planes;
        // Where a field exists more than once, its second part is the number the operator sees:
        // plane 2 for planes[1], and channel 3 for alarmLimits[1], not the index.
        RotorFieldRef field;
        std::string message;
    };
    // The mass, the grade and the radii share this ending, so leaving out any one of them is
    // reported against the empty box and not against those that were filled.
    const std::string needed =
        ": needed with the other rotor data (the mass, the grade and each plane's correction "
        "radius go together).";
    // Limits are reported in the unit chosen for that box: plane 2 is in inches and quotes 39370
    // in, while plane 1 quotes 1000000 mm. The case with one plane empties plane 2 but leaves the
    // bearing distances, and it is these that are refused.
    const std::vector<Case> cases = {
        {[](RotorEntries& e) { e.mass = ""; }, 2, {RotorField::Mass}, "Rotor mass" + needed},
        {[](RotorEntries& e) { e.mass = "heavy"; },
         2,
         {RotorField::Mass},
         "Rotor mass: the value is not a number."},
        {[](RotorEntries& e) { e.mass = "-1"; },
         2,
         {RotorField::Mass},
         "Rotor mass: must be above 0 and at most 10000000."},
        {[](RotorEntries& e) { e.mass = "2e7"; },
         2,
         {RotorField::Mass},
         "Rotor mass: must be above 0 and at most 10000000."},
        {[](RotorEntries& e) { e.grade = "3"; },
         2,
         {RotorField::Grade},
         "Balance quality grade: must be one of 0.4, 1, 2.5, 6.3, 16, 40, 100, 250, 630, 1600 "
         "and 4000 mm/s."},
        {[](RotorEntries& e) { e.grade = ""; },
         2,
         {RotorField::Grade},
         "Balance quality grade" + needed},
        {[](RotorEntries& e) { e.serviceSpeed = "0"; },
         2,
         {RotorField::ServiceSpeed},
         "Service speed: must be above 0 and at most 1000000 RPM."},
        {[](RotorEntries& e) { e.planes[1].radius = ""; },
         2,
         {RotorField::Radius, 2},
         "Plane 2 correction radius" + needed},
        // 1000000 mm is 39370.08 in: the inches allowed are the whole ones within it.
        {[](RotorEntries& e) { e.planes[1].radius = "39371"; },
         2,
         {RotorField::Radius, 2},
         "Plane 2 correction radius: must be above 0 and at most 39370 in."},
        {[](RotorEntries& e) { e.planes[0].radius = "0"; },
         2,
         {RotorField::Radius, 1},
         "Plane 1 correction radius: must be above 0 and at most 1000000 mm."},
        {[](RotorEntries& e) { e.bearings[1] = ""; },
         2,
         {RotorField::BearingB},
         "Bearing B distance: needed with the other bearing's distance."},
        {[](RotorEntries& e) { e.planes[1] = {}; },
         1,
         {RotorField::BearingA},
         "Bearing A distance: bearing distances apply to a job of two balance planes only; this "
         "one has 1."},
        {[](RotorEntries& e) { e.alarmLimits[1] = ""; },
         2,
         {RotorField::AlarmLimit, 3},
         "Ch 3 alarm limit: needed as well: each response channel has its limit, or none has."},
        {[](RotorEntries& e) { e.alarmLimits[0] = "-0.1"; },
         2,
         {RotorField::AlarmLimit, 2},
         "Ch 2 alarm limit: must be above 0 and at most 1000000000."},
        {[](RotorEntries& e) { e.parties.site = "Hall\t2"; },
         2,
         {RotorField::Site},
         "Site: must be one line without tabs or other control characters."},
        {[](RotorEntries& e) { e.parties.customer = std::string(201, 'x'); },
         2,
         {RotorField::Customer},
         "Customer: must be at most 200 characters."},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so the changes do not add up.
        RotorEntries e = TwoPlanes();
        c.change(e);
        const RotorEntriesRead read = ReadRotorEntries(e, c.planes, kChannels23);
        EXPECT_FALSE(read.accepted) << c.message;
        EXPECT_EQ(read.message, c.message);
        EXPECT_EQ(read.field, c.field) << c.message;
        // A refusal hands back no rotor at all, not even the entries that were read without
        // trouble.
        EXPECT_FALSE(read.rotor) << c.message;
    }
}

// A plane or channel the job no longer has is not read: its box may hold anything.
TEST(RotorEntries, OnlyTheJobsPlanesAndChannelsAreRead) {
    RotorEntries e = TwoPlanes();
    // Bearing distances have to go, because a job of one plane refuses them. The leftover radius
    // and limit below may stay.
    e.bearings = {"", ""};
    e.planes[1].radius = "not read";
    e.alarmLimits[1] = "not read";
    // One plane and channel 2 alone: planes[1] and alarmLimits[1] lie beyond what is read, so
    // their text is neither parsed nor refused.
    const RotorEntriesRead read = ReadRotorEntries(e, 1, {2});
    ASSERT_TRUE(read.accepted) << read.message;
    ASSERT_TRUE(read.rotor);
    EXPECT_EQ(read.rotor->planes.size(), 1u);
    // Just the limit of channel 2 comes back, so the list is as long as the list of channels
    // passed in.
    EXPECT_EQ(read.rotor->alarmLimits, std::vector<double>{0.1});
}

}  // namespace
}  // namespace veltrim
