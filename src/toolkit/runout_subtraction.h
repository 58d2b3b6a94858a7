#pragma once

// The runout-subtraction calculator: a measured vector less its slow-roll vector, apart from the
// project's own runout data.

#include <string>

namespace veltrim {

struct RunoutSubtractionInputs {
    std::string RS_txtUncompA;
    std::string RS_txtUncompP;
    std::string RS_txtSlowRollA;
    std::string RS_txtSlowRollP;
};

struct RunoutSubtractionLabels {
    std::string RS_lblCA;  // amplitude, no unit
    std::string RS_lblCP;  // phase and degree sign
};

RunoutSubtractionLabels CalcRunout(const RunoutSubtractionInputs& inputs);

}  // namespace veltrim
