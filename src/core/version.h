#pragma once

#include <cstdint>

namespace veltrim {

// The running program's version, stamped into every record it writes. Major * 100 + Minor must
// stay above 301 and not above 1000, or the program would take its own settings file for one of
// the two older layouts.
struct ProgramVersion {
    static constexpr int16_t Major = 4;
    static constexpr int16_t Minor = 0;
    static constexpr int16_t Revision = 0;
};

}  // namespace veltrim
