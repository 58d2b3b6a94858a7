#pragma once

#include <exception>
#include <string>

namespace veltrim {

// What the operator is shown for a fault caught at the edge of an operation: the error number
// and description of an arithmetic fault, the description of any other.
std::string FaultText(const std::exception& fault);

}  // namespace veltrim
