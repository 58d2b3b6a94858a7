/*
 * Picks the operator's text by the fault's runtime type, putting an ArithmeticFault's number and a
 * space before its description.
 */
#include "balance/fault_text.h"

#include "balance/vectors.h"
#include "core/number_format.h"

namespace veltrim {

std::string FaultText(const std::exception& fault) {
    if (const auto* arithmetic = dynamic_cast<const ArithmeticFault*>(&fault)) {
        return Str(arithmetic->Number()) + " " + arithmetic->what();
    }
    return fault.what();
}

}  // namespace veltrim
