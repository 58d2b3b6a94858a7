#pragma once

#include <string>

#include "acquisition/acquisition_cycle.h"
#include "core/project_open.h"
#include "job/step_sequence.h"

namespace veltrim {

// What the balancing job's parts show: caption and status, the acquisition switch and pause
// colour, the step labels, the current step and the enabled step commands, changed runs, trial
// weights and solutions. Each call does nothing here, so a job without windows (the headless
// simulated job, the command-line tool) uses this view as it is; the main window overrides what
// it displays, and the job turns what concerns its other windows into events (job_events.h).
// Messages go through the job's MessageSink, not through the view.
class JobView : public ProjectView, public AcquisitionView, public StepView {
  public:
    // Opening a project
    void SetCaption(const std::string&) override {}
    void SetStatus(const std::string&) override {}
    void Repaint() override {}
    void ReopenWindows() override {}
    void RebuildRecentMenu() override {}
    void RebuildStepGrid() override {}

    // Acquisition
    void SetSwitch(bool) override {}
    void SetPauseColour(PauseColour) override {}
    void EnableStartTimer(bool) override {}
    void EnableProjectCommands(bool) override {}
    void SetBusyCursor(bool) override {}

    // The balance steps
    void EnableCommand(StepCommand, bool) override {}
    void SetStepLabel(int, const std::string&) override {}
    void HighlightStep(int) override {}
    void ClearStatus() override { SetStatus(""); }
    void RunsReplaced() override {}
    void TrialWeightsReplaced() override {}
    void SolutionSetAside(bool) override {}
    void SolutionComputed() override {}
};

}  // namespace veltrim
