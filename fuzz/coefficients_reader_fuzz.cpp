#include <cstdlib>
#include <string>

#include "balance/stored_coefficients.h"

// Whatever the reader accepts must also survive being written and read again unchanged, or a
// saved file would not give back the coefficients it was saved with.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto stored = veltrim::ParseStoredCoefficients(
        std::string(reinterpret_cast<const char*>(data), size), error);
    if (!stored) return 0;
    const auto again =
        veltrim::ParseStoredCoefficients(veltrim::StoredCoefficientsJson(*stored), error);
    if (!again || !(*again == *stored)) std::abort();
    return 0;
}
