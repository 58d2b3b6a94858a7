#pragma once

#include <string>

#include "core/file_system.h"
#include "core/global_values.h"
#include "core/test_support.h"
#include "job/step_sequence.h"

namespace veltrim::test {

// A two-plane job: tach on channel 1, velocity pickups on channels 2 and 3, four averages.
inline void MakeTwoPlaneJob(GlobalValues& g, const std::string& projectPath) {
    g.MakeNewProject();
    g.ProjectPath = projectPath;
    g.Setup.Channels.ChannelType.fill(kUnused);
    g.Setup.Channels.ChannelType[0] = kTach;
    g.Setup.Channels.ChannelType[1] = kVelocity;
    g.Setup.Channels.ChannelType[2] = kVelocity;
    g.Setup.Analyzer.Averages = 4;
    g.Log.PlaneCount = 2;
    g.Log.ResponseCount = 2;
}

// That job in a scratch folder with the step sequence over it; Host stands in for the windows and
// for acquisition's pause.
template <typename Host>
struct TwoPlaneStepRig {
    TwoPlaneStepRig() { MakeTwoPlaneJob(g, folder / "job"); }

    ScratchFolder folder;
    GlobalValues g;
    RecordingMessages messages;
    FixedClock clock;
    PosixFileSystem fs;
    ProjectFiles files{g, fs, messages, clock};
    BalanceCalcs calcs{g, messages};
    Host host{g};
    StepSequence steps{g, files, calcs, messages, host, host};
};

}  // namespace veltrim::test
