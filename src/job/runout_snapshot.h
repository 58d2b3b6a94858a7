#pragma once

// The commands that keep readings for later: a data snapshot of the current run, the runout
// reference taken from it, and the switch that applies that reference to new blocks.

#include "core/global_values.h"
#include "core/project_files.h"

namespace veltrim {

// Writes the run log and the time block of the current run. Like any project save, it writes
// nothing while the main window is closing.
bool SaveSnapshot(ProjectFiles& files);

// Takes the current run's 1x readings of every response channel as the runout reference and
// saves the project setup. Tach and unused channels keep their reference. False when the current
// run is no run slot or the save fails.
bool SaveRunoutReference(GlobalValues& g, ProjectFiles& files);

// Switches runout correction of newly processed blocks; returns whether it is now on.
bool ToggleRunout(GlobalValues& g);

}  // namespace veltrim
