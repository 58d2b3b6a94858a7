/*
 * Runs one balance weights window: it shows a plane's trial weights, locations, dial and solution,
 * and hands the operator's entries to the job. Records are read through the const reference g_ and
 * changed by calls on job_; the job then tells its listening windows, and the news comes back
 * through PlaneWeightsChanged or SolutionChanged. Change wraps an edit so that this window redraws
 * just what it touched. While loading_ is set, the handlers of cells, options and location boxes
 * store nothing. Setup goes from plane to grid to pointers, as each step reads what the one before
 * it left.
 */
#include "weights/frm_bweights.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <utility>

#include "balance/correction_confidence.h"
#include "balance/solution_assurance.h"
#include "balance/solution_notes.h"
#include "balance/weight_text.h"
#include "core/scoped_flag.h"
#include "widgets/balance_dial.h"
#include "widgets/child_window_place.h"
#include "widgets/grid_cell_editor.h"
#include "widgets/guarded.h"
#include "widgets/whole_words.h"

namespace veltrim {
namespace {

// The engine's texts break lines with CR LF; a label wants LF alone.
QString LabelText(const std::string& text) {
    return QString::fromStdString(text).replace("\r\n", "\n");
}

// Lines under each other in one label.
QString LabelLines(const std::vector<std::string>& lines) {
    QString text;
    // The break depends on text gathered so far, not on the line's place, so empty lines at the
    // start leave no blank line: "", "a", "b" gives "a" over "b".
    for (const std::string& line : lines) {
        text += (text.isEmpty() ? "" : "\n") + QString::fromStdString(line);
    }
    return text;
}

}  // namespace

// The job is held by reference and must outlive the window, since the destructor still calls it.
frmBWeights::frmBWeights(BalancingJob& job, QWidget* parent)
    : QWidget(parent), job_(job), g_(job.Globals()) {
    setObjectName("frmBWeights");
    setWindowTitle("Balance Weights");
    setAttribute(Qt::WA_DeleteOnClose);
    BuildControls();
    job_.Listen(*this);
    // Leaving here keeps windowNumber_ at 0, which Unload reads as a window that was never counted
    // as open.
    if (g_.ShuttingDown != kFalse) return;
    // Checking the option buttons from here on must not be taken for the operator's choice;
    // KeepClicked and LocationModeClicked return while this flag is set.
    ScopedFlag loading(loading_);
    windowNumber_ = job_.OpenBalanceWindow();
    SetupBWeights();
    ShowKeepChoice();
}

// Ends the listening begun in the constructor; otherwise the job would go on notifying a destroyed
// window.
frmBWeights::~frmBWeights() { job_.Forget(*this); }

QWidget* frmBWeights::Frame() const { return FrameOf(const_cast<frmBWeights*>(this)); }

// ---- filling the window from the data

void frmBWeights::SetupBWeights() {
    // This sets plane_, which the following steps use to pick their records.
    SetupBPlane();
    // Comes before the pointers: in "Fixed Loc." filling the grid clears entries that lie on no
    // position, and the pointers are drawn from those same records.
    SetupWeightGrid();
    // The present scale goes in as the previous one, so a rotation other than 0 or 1 keeps the
    // sense the dial already has.
    dialScale_ = SetupDialScale(g_, dialScale_);
    CWKnob1_->SetScale(dialScale_.zeroAngle, dialScale_.clockwise);
    ShowWeightPointers();
}

void frmBWeights::SetupBPlane() {
    ScopedFlag loading(loading_);
    const PlaneSettings shown = job_.WindowPlane(windowNumber_);
    plane_ = shown.plane;
    for (int k = 0; k < kMaxPlanes; ++k) {
        const PlaneButton& button = shown.buttons[static_cast<std::size_t>(k)];
        QToolButton* cmd = cmdPlane_[static_cast<std::size_t>(k)];
        cmd->setText(QString::fromStdString(button.caption));
        cmd->setToolTip(QString::fromStdString(button.tooltip));
        cmd->setAccessibleName(QString::fromStdString(button.tooltip).simplified());
        cmd->setEnabled(button.enabled);
        cmd->setStyleSheet(button.selected  ? "background-color: rgb(0, 0, 255); color: white;"
                           : button.enabled ? "background-color: white;"
                                            : "");
    }
    // Any other mode would index past the two options, so it leaves the selection as it stands.
    if (shown.locationMode == 0 || shown.locationMode == 1) {
        optBalLoc_[static_cast<std::size_t>(shown.locationMode)]->setChecked(true);
    }
    txtBAngle_[0]->setText(QString::fromStdString(shown.startAngleText));
    txtBAngle_[1]->setText(QString::fromStdString(shown.locationCountText));
    // Follows the button rather than the stored mode, so the boxes agree with the option on screen
    // even when the mode was neither 0 nor 1.
    for (QLineEdit* box : txtBAngle_) box->setEnabled(optBalLoc_[1]->isChecked());
}

void frmBWeights::SetupWeightGrid() {
    // The rules count the header as a row and the table does not, hence + 1 here and - 1 below:
    // ten entries are 11 rows there and 10 here.
    const int rows = WeightGridRows(g_.Setup.Planes, plane_, gridBplane_->rowCount() + 1);
    // An open edit belongs to a row of the present grid, so it is finished before rows are added
    // or removed.
    cellEditor_->Commit();
    gridBplane_->setRowCount(std::max(rows - 1, 0));
    // Editing is confined to columns 1 and 2, the weight and the angle.
    cellEditor_->SetExtent({0, gridBplane_->rowCount() - 1, 1, 2});
    fillGridBPlane();
}

void frmBWeights::fillGridBPlane() {
    const std::vector<WeightGridRow> rows =
        job_.TrialWeightGrid(plane_, gridBplane_->rowCount() + 1);
    for (int r = 0; r < int(rows.size()); ++r) {
        for (int c = 0; c < 3; ++c) {
            // The table owns its items and deletes the one that setItem replaces, so refilling
            // does not leak.
            auto* item = new QTableWidgetItem(QString::fromStdString(rows[std::size_t(r)][c]));
            item->setTextAlignment(Qt::AlignCenter);
            if (c == 0) item->setFlags(Qt::ItemIsEnabled);  // the row numbers are never edited
            gridBplane_->setItem(r, c, item);
        }
    }
    ShowEffectiveWeight();
    // During the constructor's fill the pointers wait for SetupBWeights, which draws them once the
    // dial has its scale.
    if (!loading_) ShowWeightPointers();
}

void frmBWeights::ShowEffectiveWeight() {
    lblEffWt_->setText(QString::fromStdString(EffectiveWeightText(g_.Log.Planes[plane_ - 1])));
}

// Pointers are numbered from 1 and stored from 0. The stored copy lets a pointer be hidden later
// without losing its angle.
void frmBWeights::ShowPointer(int index, const DialPointer& pointer) {
    pointers_[static_cast<std::size_t>(index - 1)] = pointer;
    CWKnob1_->SetPointer(index, pointer.angle, pointer.visible);
}

void frmBWeights::ShowWeightPointers() {
    // The qualifier is needed because the member of the same name hides the free function.
    // Pointers 12 and 13 belong to the solution and pass through unchanged.
    veltrim::ShowWeightPointers(g_.Log.Planes[plane_ - 1], pointers_);
    CWKnob1_->SetTrialWeightsRemoved(g_.Log.Planes[plane_ - 1].KeepTrialWeights == kFalse);
    for (int k = 1; k <= kWeightEntries + 1; ++k) ShowPointer(k, pointers_[std::size_t(k - 1)]);
}

// ---- editing

// The job tells every window of the plane what changed. The window that made the change redraws
// what it changed (`ownRedraw`), as the job tells it; the others show the plane afresh.
void frmBWeights::Change(const std::function<void()>& operation,
                         const std::function<void()>& ownRedraw) {
    // Set before the operation runs, because the job's notice arrives inside that call.
    ownRedraw_ = ownRedraw;
    try {
        operation();
    } catch (...) {
        // A redraw left behind would be run for some later change made by another window.
        ownRedraw_ = nullptr;
        throw;
    }
    // Also needed when no notice came for this plane: the callbacks may refer to locals of the
    // calling handler, which are gone once it returns.
    ownRedraw_ = nullptr;
}

void frmBWeights::PlaneWeightsChanged(int plane) {
    if (plane == kEveryPlane) {
        fillGridBPlane();
    } else if (plane == plane_) {
        if (ownRedraw_) {
            // Emptied before it runs, so a second notice within the same operation gets the full
            // refresh instead of the partial redraw.
            std::exchange(ownRedraw_, nullptr)();
        } else {
            RefreshPlane();
        }
    }
}

void frmBWeights::RefreshPlane() {
    cellEditor_->Drop();  // the text typed over a cell of the old grid would land on another
    SetupBPlane();
    SetupWeightGrid();
    ScopedFlag loading(loading_);
    ShowKeepChoice();
}

void frmBWeights::ShowKeepChoice() {
    optWT_[g_.Log.Planes[plane_ - 1].KeepTrialWeights != 0 ? 1 : 0]->setChecked(true);
}

void frmBWeights::CellEdited(int row, int column, const QString& typed) {
    if (loading_) return;
    const WeightCellEntry entry = WeightCellText(column, typed.toStdString());
    if (!entry.accepted) {
        // The cell goes back to what is stored; the editor keeps the text for retyping.
        fillGridBPlane();
        job_.Messages().Show(entry.message);
        cellEditor_->RefuseEdit();
        return;
    }
    // The job gets the text as typed, while the cell shows the normalised form: an angle typed as
    // -30 is displayed as 330.
    Change([&] { job_.EnterTrialWeight(plane_, row, column, typed.toStdString()); },
           [&] {
               gridBplane_->item(row, column)->setText(QString::fromStdString(entry.cellText));
               ShowEffectiveWeight();
               ShowWeightPointers();
           });
}

void frmBWeights::PlaneClicked(int index) {
    if (index + 1 > g_.Log.PlaneCount) return;  // a disabled button
    // CellEdited stores under plane_, so an open edit has to be finished before the plane changes
    // or it would land on the new one.
    cellEditor_->Commit();
    job_.ShowPlaneInWindow(windowNumber_, index + 1);
    SetupBPlane();
    SetupWeightGrid();
    {
        ScopedFlag loading(loading_);
        ShowKeepChoice();
    }
    // isHidden tells whether the frame itself was hidden, not whether it is on screen, so a
    // solution in a minimised window is still recomputed.
    if (!Frame3_->isHidden()) RecomputeShownSolution();
    job_.ChoosePlaneStep(plane_);
}

void frmBWeights::LocationModeClicked(int mode) {
    // Runs ahead of the loading_ check so that the boxes also follow a mode set by code.
    for (QLineEdit* box : txtBAngle_) box->setEnabled(mode == 1);
    if (loading_) return;
    // The whole grid is set up again because the row count differs: ten entries in "Any Loc.", one
    // row per position in "Fixed Loc.".
    Change([&] { job_.SetLocationMode(plane_, mode); }, [this] { SetupWeightGrid(); });
}

void frmBWeights::KeepClicked(bool keep) {
    if (loading_) return;
    Change([&] { job_.KeepTrialWeights(plane_, keep); }, [this] { ShowWeightPointers(); });
    if (!Frame3_->isHidden()) RecomputeShownSolution();
}

void frmBWeights::ClearWeights() {
    // An edit finished after the clearing would put a weight back.
    cellEditor_->Commit();
    Change([this] { job_.ClearTrialWeights(plane_); }, [this] { fillGridBPlane(); });
}

// A refused entry gets its previous value back, selected for retyping.
void frmBWeights::CheckLocationBox(int index) {
    QLineEdit* box = txtBAngle_[std::size_t(index)];
    if (loading_ || !box->isModified()) return;  // passing through the box changes nothing
    // Reset before the work, so a further call for the same text returns at the check above.
    box->setModified(false);
    LocationBoxResult result;
    Change([&] { result = job_.EnterLocationSetting(plane_, index, box->text().toStdString()); },
           [this, index] {
               // Box 1 holds the number of positions, which decides the row count; a new start
               // angle needs only the refill.
               if (index == 1) SetupWeightGrid();
               fillGridBPlane();
           });
    box->setText(QString::fromStdString(result.shownText));
    if (!result.message.empty()) {
        job_.Messages().Show(result.message);
        box->setFocus();
        box->selectAll();
    }
}

void frmBWeights::RecomputeShownSolution() { job_.RecomputeSolution(); }

void frmBWeights::MethodClicked(int method) {
    if (loading_) return;
    job_.ChooseSolutionMethod(method == 1 ? SolutionMethod::MinMax : SolutionMethod::LeastSquares);
}

// ---- the solution

void frmBWeights::SolutionChanged(const SolutionChange& change) {
    change.shown ? ShowResults() : HideBalanceSolution(change.trialWeightsReady);
}

// A written trial run may leave a warning about its trial weight.
void frmBWeights::RunChanged(int slot, RunChange how) {
    if (how == RunChange::Written && slot >= 1 && slot <= g_.Log.PlaneCount) ShowJobWarnings();
}

// The saved configuration may change the planes, their number or the tach's rotation.
void frmBWeights::ConfigurationSaved() { SetupBWeights(); }

// The balance quality under the solution follows new rotor data.
void frmBWeights::RotorDataChanged() {
    if (!Frame3_->isHidden()) ShowAssurance();
}

void frmBWeights::ShowResults() {
    std::vector<std::string> positions;
    for (int r = 0; r < gridBplane_->rowCount(); ++r) {
        const QTableWidgetItem* item = gridBplane_->item(r, 2);
        // A missing item still adds an empty text, so that index r stays grid row r.
        positions.push_back(item ? item->text().toStdString() : std::string());
    }
    const SolutionTexts shown =
        veltrim::ShowResults(g_, job_.Calcs(), plane_, optBalLoc_[1]->isChecked(), positions);
    Frame3_->setTitle(job_.Calcs().FromStoredCoefficients ? QString("One-Shot Balance Solution")
                                                          : QString::fromStdString(shown.caption));
    lblResults_->setText(LabelText(shown.results));
    lblInfCoeff_->setText(LabelText(shown.influence));
    if (shown.solution) ShowPointer(12, *shown.solution);
    if (shown.secondSolution) ShowPointer(13, *shown.secondSolution);
    lblPredicted_->setText(
        QString::fromStdString(PredictionText(PredictVibration(g_, job_.Calcs()), kDegreeUtf8)));
    ShowAssurance();
    // Shown before the two steps below: ShowJobWarnings picks the solution's warnings by this
    // frame's state, and a layout's size hint leaves out hidden widgets.
    Frame3_->show();
    ShowJobWarnings();
    // The window grows to hold the solution rather than squeezing the dial.
    QWidget* frame = Frame();
    const QSize before = frame->size();
    // Takes the larger of each dimension, so the window never shrinks: 400 x 300 with a hint of
    // 350 x 500 becomes 400 x 500.
    frame->resize(before.expandedTo(frame->sizeHint()));
    if (frame->size() != before) emit grown();
}

void frmBWeights::ShowAssurance() {
    const BalanceCalcs& calcs = job_.Calcs();
    {
        // Checking the button must not make MethodClicked choose a method again.
        ScopedFlag loading(loading_);
        optMethod_[calcs.Method == SolutionMethod::MinMax ? 1 : 0]->setChecked(true);
    }
    const bool choice = SolutionMethodApplies(g_, calcs);
    for (QRadioButton* option : optMethod_) option->setEnabled(choice);

    const SolutionAssurance& assurance = job_.Assurance();
    QString peak = QString::fromStdString(assurance.peakLine);
    if (!assurance.limitLine.empty()) peak += "\n" + QString::fromStdString(assurance.limitLine);
    lblPeak_->setText(peak);
    const auto plane = std::size_t(plane_ - 1);
    // The confidence list can be shorter than the plane number, in which case the label is hidden.
    const bool known = plane < assurance.confidence.size();
    lblConfidence_->setText(known ? QString::fromStdString(assurance.confidence[plane])
                                  : QString());
    lblConfidence_->setVisible(known);
    // A number and its unit stay on one line when the label wraps.
    QString quality = LabelLines(BalanceQualityText(g_, calcs));
    for (const QString& unit :
         {QString::fromUtf8(" g\u00B7mm"), QString::fromUtf8(" oz\u00B7in")}) {
        // The ordinary space before the unit is dropped by mid(1) and a no-break space takes its
        // place.
        quality.replace(unit, QChar(0xA0) + unit.mid(1));
    }
    lblQuality_->setText(WholeWords(quality));
    lblQuality_->setVisible(!quality.isEmpty());
}

void frmBWeights::HideBalanceSolution(bool trialWeightsReady) {
    Frame1_->show();
    for (QRadioButton* option : optWT_) option->setEnabled(trialWeightsReady);
    Frame3_->hide();
    // Pointer 12 is at index 11. Its angle is kept and only its visibility changes.
    ShowPointer(12, {pointers_[11].angle, false});
    ShowPointer(13, {pointers_[12].angle, false});
    ShowJobWarnings();
}

void frmBWeights::ShowJobWarnings() {
    std::vector<std::string> warnings;
    // The frame's state selects the source, so callers show or hide Frame3_ before calling this.
    if (Frame3_->isHidden()) {
        warnings = TrialRunWarnings(g_, kDegreeUtf8);
    } else {
        warnings = SolutionWarnings(g_, job_.Calcs(), kDegreeUtf8);
        const std::vector<bool>& unsteady = job_.Assurance().unsteady;
        if (std::size_t(plane_ - 1) < unsteady.size() && unsteady[std::size_t(plane_ - 1)]) {
            warnings.push_back(kUnsteadyWarning);
        }
    }
    const QString text = LabelLines(warnings);
    lblJobWarnings_->setText(WholeWords(text));
    lblJobWarnings_->setVisible(!text.isEmpty());
}

// ---- place and lifecycle

void frmBWeights::SaveLocation() {
    job_.SaveBalanceWindowRect(windowNumber_, TwipsRectOf(Frame()));
}

void frmBWeights::RestoreLocation() {
    PlaceFrame(Frame(), BalanceWindowRect(g_.Layout, windowNumber_));
}

void frmBWeights::Activated() {
    Guarded(job_.Messages(), [this] { job_.ChoosePlaneStep(plane_); });
}

void frmBWeights::Unload() {
    // Number 0 means never counted or already counted out, so a repeated call does nothing.
    if (g_.ShuttingDown != kFalse || windowNumber_ == 0) return;
    cellEditor_->Commit();
    // The rectangle is stored under the window's number, so this precedes the reset to 0; the
    // layout is saved after both the rectangle and the open count are up to date.
    SaveLocation();
    job_.CloseBalanceWindow();
    job_.SaveLayout();
    windowNumber_ = 0;  // counted out once
}

void frmBWeights::closeEvent(QCloseEvent* event) {
    Guarded(job_.Messages(), [this] { Unload(); });
    // With WA_DeleteOnClose set, accepting the close also deletes the window, and the destructor
    // then ends its listening.
    event->accept();
}

}  // namespace veltrim
