#pragma once

// What the commands that make a run from blocks share: loading the project for acquisition and
// the run's end: written into the project when asked, then printed.

#include <cstddef>
#include <ostream>

#include "cli/session.h"

namespace veltrim::cli {

std::size_t BlockBytes(const GlobalValues& g);

// The whole project, which must have its one tach; false (the reason on the error stream) else.
bool LoadForAcquisition(Session& s);

// Saves the run log with the current run's time block when `write` asks for it, then prints the
// run's readings after `blocks` blocks (JSON with `json`). The exit status.
int FinishRun(Session& s, int blocks, bool write, bool json, std::ostream& out);

}  // namespace veltrim::cli
