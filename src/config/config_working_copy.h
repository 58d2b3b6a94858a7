#pragma once

// The configuration dialog's working copy: what the operator edits before Save, and Save's checks.

#include <string>
#include <vector>

#include "core/global_values.h"
#include "core/project_files.h"

namespace veltrim {

// The channel and analyzer configuration and the run log as the dialog edits them. Nothing here
// reaches the project before SaveConfiguration. Sensitivities are held in mV/EU
// (`Channels.EuPerVolt` = 1000 / the stored engineering units per volt); a stored 0 shows as 0,
// a value the channel table refuses, rather than as an infinity.
struct ConfigWorkingCopy {
    ChannelConfig Channels;
    AnalyzerConfig Analyzer;
    RunLog Log;
    // The rate of the sound device the dialog's analyzer frame chooses, which bounds the analysis
    // frequency; 0 for any other analyzer. Not part of the project.
    double SoundRate = 0;
};

ConfigWorkingCopy MakeWorkingCopy(const GlobalValues& g);

// The copy's response channels (channel numbers, in channel order), and the plane count Save
// settles on: the one chosen, at least 1 and at most one per response channel.
std::vector<int> ResponseChannelsOf(const ConfigWorkingCopy& copy);
int SettledPlaneCount(const ConfigWorkingCopy& copy);

// 1000 / value both ways, with 0 kept as 0.
double SensitivityConverted(double value);

struct ConfigSaveResult {
    bool saved = false;
    std::string message;  // why the save was refused; empty when saved
};

// Checks the copy (one tach, one to six response channels), settles the response and plane
// counts, sets ConfigChanged when stored runs no longer fit, makes the copy the project's
// configuration and run log, rebuilds the derived tables and writes the whole project file.
// A refused save changes nothing but the copy's counts it settled.
ConfigSaveResult SaveConfiguration(GlobalValues& g, ConfigWorkingCopy& copy, ProjectFiles& files);

}  // namespace veltrim
