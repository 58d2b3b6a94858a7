#pragma once

// The runout-subtraction calculator: a measured vector less its slow-roll vector, apart from the
// project's own runout data.

#include <string>

namespace veltrim {

struct RunoutSubtractionInputs {
    std::string measuredAmplitude;
    std::string measuredPhase;
    std::string slowRollAmplitude;
    std::string slowRollPhase;
};

struct RunoutSubtractionResult {
    std::string amplitude;  // amplitude, no unit
    std::string phase;      // phase and degree sign
};

RunoutSubtractionResult CalcRunout(const RunoutSubtractionInputs& inputs);

}  // namespace veltrim
