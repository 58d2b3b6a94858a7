// The job's named operations on what the windows edit: trial weights and where a plane takes
// them, run readings, the run and step chosen, comments, the machine picture, the
// configuration and the rotor data, snapshots and runout. Each tells the job's listeners what
// changed.

#include "annotations/comment_list.h"
#include "annotations/picture_rules.h"
#include "job/balancing_job.h"
#include "job/runout_snapshot.h"

namespace veltrim {

void BalancingJob::Listen(JobListener& listener) { events_.Listen(listener); }

void BalancingJob::Forget(JobListener& listener) { events_.Forget(listener); }

// ---- trial weights

std::vector<WeightGridRow> BalancingJob::TrialWeightGrid(int plane, int rows) {
    return FillWeightGrid(g_, plane, rows);
}

// The plane's grid as every window shows it, from the records, with the one cell typed: a window
// whose grid is out of date cannot write its old rows over another window's entry.
bool BalancingJob::EnterTrialWeight(int plane, int gridRow, int column, std::string_view typed) {
    const WeightCellEntry entry = WeightCellText(column, typed);
    if (!entry.accepted || column < 1 || column > 2) return false;
    const int rows = WeightGridRows(g_.Setup.Planes, plane, kWeightGridAnyRows);
    std::vector<WeightGridRow> grid = FillWeightGrid(g_, plane, rows);
    if (gridRow < 0 || gridRow >= int(grid.size())) return false;
    grid[std::size_t(gridRow)][std::size_t(column)] = entry.cellText;
    ReadGridWeights(g_.Log.Planes[std::size_t(plane - 1)],
                    g_.Setup.Planes.LocationMode[std::size_t(plane - 1)] == 1, grid);
    PlaneWeightsChanged(plane);
    return true;
}

void BalancingJob::ClearTrialWeights(int plane) {
    PlaneTrialWeights& weights = g_.Log.Planes[std::size_t(plane - 1)];
    weights.WeightMag.fill(0);
    weights.WeightAngle.fill(0);
    PlaneWeightsChanged(plane);
}

void BalancingJob::SetLocationMode(int plane, int mode) {
    g_.Setup.Planes.LocationMode[std::size_t(plane - 1)] = int16_t(mode);
    PlaneWeightsChanged(plane);
}

LocationBoxResult BalancingJob::EnterLocationSetting(int plane, int box, std::string_view typed) {
    const LocationBoxResult result = ApplyLocationEntry(g_.Setup.Planes, plane, box, typed);
    if (result.message.empty()) PlaneWeightsChanged(plane);
    return result;
}

void BalancingJob::KeepTrialWeights(int plane, bool keep) {
    g_.Log.Planes[std::size_t(plane - 1)].KeepTrialWeights = keep ? kTrue : kFalse;
    events_.Tell([plane](JobListener& listener) { listener.PlaneWeightsChanged(plane); });
}

// A solution on show is worked again by the method chosen, and every window hears of it. A
// one-shot solution from stored coefficients has no choice to make.
void BalancingJob::ChooseSolutionMethod(SolutionMethod method) {
    if (calcs_.Method == method) return;
    calcs_.Method = method;
    if (g_.SolutionValid != kFalse && !calcs_.FromStoredCoefficients) RecomputeSolution();
}

// Every window of the plane shows it; then the steps' marks follow the weights.
void BalancingJob::PlaneWeightsChanged(int plane) {
    events_.Tell([plane](JobListener& listener) { listener.PlaneWeightsChanged(plane); });
    steps_.MarkCompletedSteps();
}

// ---- runs and steps

RunGridEdit BalancingJob::EditRunReading(int channel, GridCell cell, std::string_view typed) {
    const RunGridEdit edit = StoreRunGridEdit(g_, channel, cell, typed);
    if (edit.FollowUpRuns()) {
        const int slot = RunSlotOfColumn(cell.column);
        RunRecordEdited(slot);
        events_.Tell(
            [slot](JobListener& listener) { listener.RunChanged(slot, RunChange::Typed); });
    }
    return edit;
}

void BalancingJob::ChooseRun(int column) {
    if (ChooseRunColumn(g_, column)) steps_.SelectStep(StepRowOfColumn(column, g_.Log.PlaneCount));
}

void BalancingJob::SelectStep(int row) { steps_.SelectStep(row); }

void BalancingJob::ChoosePlaneStep(int plane) {
    if (!SolutionShown()) steps_.SelectStep(2 * plane);
}

// ---- comments and the machine picture

void BalancingJob::AddComment(std::string_view initials, std::string_view text) {
    veltrim::AddComment(g_.Setup.Analyzer, clock_.Now(), initials, text);
    CommentsChanged();
}

void BalancingJob::DeleteComment(int row) {
    veltrim::DeleteComment(g_.Setup.Analyzer, row);
    CommentsChanged();
}

void BalancingJob::MoveCommentUp(int row) {
    veltrim::MoveCommentUp(g_.Setup.Analyzer, row);
    CommentsChanged();
}

void BalancingJob::MoveCommentDown(int row) {
    veltrim::MoveCommentDown(g_.Setup.Analyzer, row);
    CommentsChanged();
}

void BalancingJob::DeleteAllComments() {
    veltrim::DeleteAllComments(g_.Setup.Analyzer);
    CommentsChanged();
}

void BalancingJob::CommentsChanged() {
    events_.Tell([](JobListener& listener) { listener.CommentsChanged(); });
}

void BalancingJob::SetMachinePicture(const std::string& path) {
    SetPicturePath(g_.Setup.Analyzer, path);
    files_.SaveProject(kSetupPart);
}

void BalancingJob::RemoveMachinePicture() {
    ClearPicturePath(g_.Setup.Analyzer);
    files_.SaveProject(kSetupPart);
}

// ---- the configuration

void BalancingJob::BeginConfiguration() {
    g_.ConfigStartTab = 0;
    g_.ConfigChanged = kFalse;
}

ConfigSaveResult BalancingJob::SaveConfiguration(ConfigWorkingCopy& copy) {
    return veltrim::SaveConfiguration(g_, copy, files_);
}

void BalancingJob::CancelConfiguration() { g_.ConfigChanged = kFalse; }

bool BalancingJob::SetRotorData(const std::optional<RotorData>& rotor,
                                const ReportParties& parties) {
    if (files_.RotorDataRefused()) {
        messages_.Show("The rotor data file " + files_.RotorFile() +
                       " was refused; correct it or delete it first.");
        return false;
    }
    if (rotor == g_.Rotor && parties == g_.Parties) return true;
    const auto limits = [](const std::optional<RotorData>& r) {
        return r ? r->alarmLimits : std::vector<double>{};
    };
    const bool limitsChanged = limits(rotor) != limits(g_.Rotor);
    g_.Rotor = rotor;
    g_.Parties = parties;
    files_.SaveRotorData();
    assurance_.reset();
    // The min-max solution on show weighs each channel by its limit, so it is worked again; not
    // while a saved configuration still has to rebuild the steps it is shown on.
    if (limitsChanged && calcs_.Method == SolutionMethod::MinMax && g_.ConfigChanged == kFalse &&
        g_.SolutionValid != kFalse && !calcs_.FromStoredCoefficients) {
        RecomputeSolution();
    }
    events_.Tell([](JobListener& listener) { listener.RotorDataChanged(); });
    return true;
}

// ---- snapshots and runout

bool BalancingJob::SaveSnapshot() { return veltrim::SaveSnapshot(files_); }

bool BalancingJob::SaveRunoutReference() { return veltrim::SaveRunoutReference(g_, files_); }

bool BalancingJob::ToggleRunout() {
    const bool on = veltrim::ToggleRunout(g_);
    events_.Tell(
        [](JobListener& listener) { listener.RunChanged(kEveryRun, RunChange::Replaced); });
    return on;
}

// ---- the program

void BalancingJob::SetDataFolder(const std::string& folder) { g_.DataFolder = folder; }

void BalancingJob::SetShuttingDown(bool shuttingDown) {
    g_.ShuttingDown = shuttingDown ? kTrue : kFalse;
}

}  // namespace veltrim
