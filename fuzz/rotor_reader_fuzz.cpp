/*
 * Feeds arbitrary bytes to the rotor text parser, ignoring result and error alike.
 */
#include <string>

#include "acquisition/rotor_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    veltrim::ParseRotorText(std::string(reinterpret_cast<const char*>(data), size), error);
    return 0;
}
