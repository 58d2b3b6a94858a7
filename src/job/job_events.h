#pragma once

// What changed in a balancing job, told to every window that shows it, so two windows showing the
// same thing never disagree. Windows change the job through its named operations; the job then
// tells every listener, the window that made the change among them.

#include <algorithm>
#include <functional>
#include <vector>

namespace veltrim {

// A plane number of 0: every plane changed.
inline constexpr int kEveryPlane = 0;
// A run slot of -1: every run changed.
inline constexpr int kEveryRun = -1;

// How the readings of a run changed.
enum class RunChange {
    Acquired,  // blocks were processed since the last display tick
    Typed,     // the operator typed a reading into the run
    Written,   // the operator wrote the run (or, after typing, it became the written record)
    Replaced,  // cleared, or processed anew (runout correction switched): show every run again
};

// The balance solution as the windows show it.
struct SolutionChange {
    bool shown = false;  // a solution was just computed; otherwise it was set aside
    // While set aside: every run up to the last trial run is complete and every plane has trial
    // weights, so the trial weights' Keep/Remove choice applies.
    bool trialWeightsReady = false;
};

// One view of the job. Each event does nothing here; a window overrides what concerns it.
class JobListener {
  public:
    virtual ~JobListener() = default;
    // The trial weights of `plane` (kEveryPlane: of every plane), where the plane takes them or
    // whether they stay on the rotor.
    virtual void PlaneWeightsChanged(int /*plane*/) {}
    // The readings of run `slot` (kEveryRun: of every run).
    virtual void RunChanged(int /*slot*/, RunChange /*how*/) {}
    virtual void SolutionChanged(const SolutionChange& /*change*/) {}
    // The configuration dialog saved: channels, planes or their settings may differ.
    virtual void ConfigurationSaved() {}
    // The step cursor stands on `row` of the step list.
    virtual void StepChanged(int /*row*/) {}
    // Acquisition was switched on or off.
    virtual void AcquisitionStateChanged(bool /*on*/) {}
    // The project's comments were added, deleted or reordered.
    virtual void CommentsChanged() {}
    // The rotor data (mass, grade, radii, alarm limits, ...) or the report's parties changed.
    virtual void RotorDataChanged() {}
};

// The job's listeners, told in the order they began to listen. A listener that stops listening
// while an event is being told is not told it any more.
class JobEvents {
  public:
    void Listen(JobListener& listener) { listeners_.push_back(&listener); }
    void Forget(JobListener& listener) { std::erase(listeners_, &listener); }

    void Tell(const std::function<void(JobListener&)>& event) const {
        const std::vector<JobListener*> told = listeners_;
        for (JobListener* listener : told) {
            if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
                event(*listener);
        }
    }

  private:
    std::vector<JobListener*> listeners_;
};

}  // namespace veltrim
