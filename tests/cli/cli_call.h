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

// Runs a command as the tool's top level does, on the real file system or the one given.
template <typename F>
Outcome Call(F command, FileSystem* fileSystem = nullptr) {
    std::ostringstream out, err;
    cli::Commands commands(out, err, fileSystem);
    const int status = cli::RunGuarded(err, [&] { return command(commands); });
    return {status, out.str(), err.str()};
}

}  // namespace veltrim::test
