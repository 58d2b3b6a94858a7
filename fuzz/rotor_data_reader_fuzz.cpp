#include <cstdlib>
#include <string>

#include "core/rotor_data_file.h"

// Whatever the reader accepts must also survive being written and read again unchanged, or a
// project's rotor data and spreads would change with every save.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto read =
        veltrim::ParseRotorDataFile(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!read) return 0;
    const auto again = veltrim::ParseRotorDataFile(veltrim::RotorDataFileText(*read), error);
    if (!again || !(*again == *read)) std::abort();
    return 0;
}
