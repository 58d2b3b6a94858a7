#pragma once

#include <sstream>
#include <string>

#include "cli/commands.h"

namespace veltrim::test {

// What one command printed and returned.
struct Outcome {
    int status;
    std::string out, err;
};

template <typename F>
Outcome Call(F command) {
    std::ostringstream out, err;
    cli::Commands commands(out, err);
    const int status = command(commands);
    return {status, out.str(), err.str()};
}

}  // namespace veltrim::test
