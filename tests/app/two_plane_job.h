#pragma once

#include <string>

#include "core/global_values.h"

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

}  // namespace veltrim::test
