// Whether stored coefficients still describe the job at hand: same planes, same sensors mounted
// the same way, and a running speed close enough for the rotor to respond alike.

#include <charconv>
#include <cmath>

#include "balance/stored_coefficients.h"
#include "core/codepage.h"
#include "core/number_format.h"

namespace veltrim {
namespace {

constexpr double kAngleToleranceDeg = 0.5;
// A share of the stored speed, not of the current one: coefficients measured at 3000 rpm fit from
// 2850 to 3150 rpm. The mismatch message spells out the 5 %, so it has to change together with
// this value.
constexpr double kSpeedToleranceShare = 0.05;

// Channel types without a name in the file still need words in a message.
std::string TypeName(int type) {
    const std::string name = StoredTypeName(type);
    return name.empty() ? "not a response channel" : name;
}

std::string ChannelList(const std::vector<int>& channels) {
    std::string list;
    for (int channel : channels) list += (list.empty() ? "" : ", ") + std::to_string(channel);
    return list;
}

// Tenths of a degree at most, and no decimals on a whole angle: "45°", "22.5°". Adding zero
// turns a rounded -0 into 0.
std::string Degrees(double angle) {
    char text[32];
    // 22.46 becomes 22.5 and 45.04 becomes 45. The shortest text of a double needs at most 24
    // characters, so the buffer has room.
    const auto end = std::to_chars(text, text + sizeof text, std::round(angle * 10) / 10 + 0.0).ptr;
    return std::string(text, end) + "°";
}

// Angles a whole turn apart are the same mounting.
double AngleApart(double a, double b) {
    // 359.8 and 0.1 differ by 359.7, which is 0.3 the other way round, so they match within the
    // tolerance.
    const double apart = std::fmod(std::abs(a - b), 360.0);
    return std::min(apart, 360.0 - apart);
}

std::string ChannelsMismatch(const StoredCoefficients& stored, const GlobalValues& g) {
    std::vector<int> fileChannels, jobChannels;
    for (const StoredChannel& c : stored.channels) fileChannels.push_back(c.channel);
    for (int16_t channel : g.ResponseChannels) jobChannels.push_back(channel);
    // The order counts as well as the numbers: 1, 2 does not match 2, 1, because the coefficients
    // are stored by response position.
    if (fileChannels != jobChannels) {
        return "The coefficient file is for other response channels (file: " +
               ChannelList(fileChannels) + "; job: " + ChannelList(jobChannels) + ").";
    }
    const ChannelConfig& job = g.Setup.Channels;
    for (const StoredChannel& c : stored.channels) {
        const std::size_t index = std::size_t(c.channel - 1);
        const std::string channel = "Channel " + std::to_string(c.channel);
        if (c.type != job.ChannelType[index]) {
            return channel + " is " + TypeName(c.type) + " in the coefficient file and " +
                   TypeName(job.ChannelType[index]) + " in this job.";
        }
        if (AngleApart(c.mountAngle, job.MountAngle[index]) > kAngleToleranceDeg) {
            return channel + " is mounted at " + Degrees(c.mountAngle) +
                   " in the coefficient file and at " + Degrees(job.MountAngle[index]) +
                   " in this job.";
        }
        // The job keeps units in code page 1252 and the file in UTF-8. Compared unconverted, a
        // character such as "µ" would never match.
        const std::string jobUnits = Cp1252ToUtf8(job.Units[index]);
        if (c.units != jobUnits) {
            return channel + " reads " + c.units + " in the coefficient file and " + jobUnits +
                   " in this job.";
        }
    }
    return "";
}

}  // namespace

std::string CoefficientsMismatch(const StoredCoefficients& stored, const GlobalValues& g,
                                 double currentSpeedRpm) {
    // The checks run from planes to channels to speed, and the first mismatch is the one reported.
    if (stored.planes != g.Log.PlaneCount) {
        return "The coefficient file is for " + std::to_string(stored.planes) +
               " planes; this job has " + std::to_string(g.Log.PlaneCount) + ".";
    }
    if (std::string channels = ChannelsMismatch(stored, g); !channels.empty()) return channels;
    // NaN has to be caught here: the comparison below is false for it and would let the file pass.
    if (!std::isfinite(currentSpeedRpm) || currentSpeedRpm <= 0) {
        return "There is no running speed in the initial run to check the coefficients against.";
    }
    if (std::abs(currentSpeedRpm - stored.speedRpm) > kSpeedToleranceShare * stored.speedRpm) {
        return "The coefficients were measured at " + FormatPattern(stored.speedRpm, "0") +
               " rpm; the machine runs at " + FormatPattern(currentSpeedRpm, "0") +
               " rpm now (more than 5 % away).";
    }
    return "";
}

}  // namespace veltrim
