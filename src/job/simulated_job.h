#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "acquisition/rotor_model.h"
#include "balance/stored_coefficients.h"
#include "balance/vectors.h"
#include "core/dates.h"
#include "core/file_system.h"
#include "core/messages.h"

namespace veltrim {

struct SimulatedJobOptions {
    int planes = 1;
    int responses = 1;
    bool keep = true;
    double trialWeight = 0;  // 0: each plane's DefaultTrialWeight
    RotorModel rotor;
    std::string projectPath;  // without extension; the folder must exist
    // The plane (1-based) whose weights go on fixed positions, evenly spread from 0 degrees; 0:
    // every plane takes weights at any location.
    int fixedPlane = 0;
    int fixedPositions = 12;
    // Balances from these stored coefficients instead: the initial run, the one-shot correction
    // mounted, the trim run; no trial runs.
    std::optional<StoredCoefficients> oneShot;
};

struct JobRun {
    int slot = 0;
    float speed = 0;
    std::vector<float> amp1x, phase1x;  // one per response channel
};

struct JobPlaneResult {
    PolarVector correction;
    bool fixed = false;
    PolarVector low, high;
};

struct SimulatedJobResult {
    bool completed = false;  // both solutions valid
    std::vector<JobRun> runs;
    std::vector<JobPlaneResult> trialSolution, trimSolution;
    double reduction = 0;  // 1 - RMS 1x at the trim run / RMS 1x at the initial run
    std::vector<std::string> messages;
    bool saved = true;  // every save of the project went through whole
};

// The trial weight, at 0 degrees, that the job mounts on `plane` (1-based) when none is given:
// half as much again as the least weight the trial-weight rule (30 % in amplitude or 30 degrees
// in phase on some response channel, trial_adequacy.h) passes on the rotor's model against the
// run it is judged by, and never as much as a weight the rule calls risky. 0 for a plane outside
// the job.
double DefaultTrialWeight(const SimulatedJobOptions& options, int plane);

// Works a whole balancing job on the simulated analyzer with the program's own engine (step
// sequence, acquisition cycle, block processing, balance solution) on a virtual clock: a new
// project with P planes and N accelerometers, the initial run, each plane's trial weight and
// trial run, the trial solution, the trim run with the corrections mounted, the trim solution.
// With `oneShot`, the initial run, the one-shot solution and the trim run with its correction
// mounted; `trialSolution` then holds the one-shot solution and `trimSolution` stays empty.
SimulatedJobResult RunSimulatedJob(const SimulatedJobOptions& options, FileSystem& fs,
                                   const Clock& clock);

}  // namespace veltrim
