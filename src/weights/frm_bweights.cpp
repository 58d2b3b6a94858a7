#include "weights/frm_bweights.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <exception>

#include "app/child_window_place.h"
#include "app/grid_cell_editor.h"
#include "balance/solution_notes.h"
#include "balance/weight_text.h"
#include "core/scoped_flag.h"
#include "weights/balance_dial.h"

namespace veltrim {
namespace {

// The engine's texts break lines with CR LF; a label wants LF alone.
QString LabelText(const std::string& text) {
    return QString::fromStdString(text).replace("\r\n", "\n");
}

}  // namespace

frmBWeights::frmBWeights(BalancingJob& job, QWidget* parent)
    : QWidget(parent), job_(job), g_(job.Globals()) {
    setObjectName("frmBWeights");
    setWindowTitle("Balance Weights");
    setAttribute(Qt::WA_DeleteOnClose);
    BuildControls();
    if (g_.ShuttingDown != kFalse) return;
    ScopedFlag loading(loading_);
    windowNumber_ = OpenBalanceWindow(g_.Layout);
    SetupBWeights();
    optWT_[g_.Log.Planes[plane_ - 1].KeepTrialWeights != 0 ? 1 : 0]->setChecked(true);
}

QWidget* frmBWeights::Frame() const { return FrameOf(const_cast<frmBWeights*>(this)); }

void frmBWeights::Guarded(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& fault) {
        job_.Messages().Show(fault.what());
    }
}

// ---- filling the window from the data

void frmBWeights::SetupBWeights() {
    SetupBPlane();
    SetupWeightGrid();
    dialScale_ = SetupDialScale(g_, dialScale_);
    CWKnob1_->SetScale(dialScale_.zeroAngle, dialScale_.clockwise);
    ShowWeightPointers();
}

void frmBWeights::SetupBPlane() {
    ScopedFlag loading(loading_);
    const PlaneSettings shown = veltrim::SetupBPlane(g_, windowNumber_);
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
    if (shown.locationMode == 0 || shown.locationMode == 1) {
        optBalLoc_[static_cast<std::size_t>(shown.locationMode)]->setChecked(true);
    }
    txtBAngle_[0]->setText(QString::fromStdString(shown.startAngleText));
    txtBAngle_[1]->setText(QString::fromStdString(shown.locationCountText));
    for (QLineEdit* box : txtBAngle_) box->setEnabled(optBalLoc_[1]->isChecked());
}

void frmBWeights::SetupWeightGrid() {
    const int rows = WeightGridRows(g_.Setup.Planes, plane_, gridBplane_->rowCount() + 1);
    cellEditor_->Commit();
    gridBplane_->setRowCount(std::max(rows - 1, 0));
    cellEditor_->SetExtent({0, gridBplane_->rowCount() - 1, 1, 2});
    fillGridBPlane();
}

void frmBWeights::fillGridBPlane() {
    const std::vector<WeightGridRow> rows = FillWeightGrid(g_, plane_, gridBplane_->rowCount() + 1);
    for (int r = 0; r < int(rows.size()); ++r) {
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(rows[std::size_t(r)][c]));
            item->setTextAlignment(Qt::AlignCenter);
            if (c == 0) item->setFlags(Qt::ItemIsEnabled);  // the row numbers are never edited
            gridBplane_->setItem(r, c, item);
        }
    }
    ShowEffectiveWeight();
    if (!loading_) ShowWeightPointers();
}

void frmBWeights::ShowEffectiveWeight() {
    lblEffWt_->setText(QString::fromStdString(EffectiveWeightText(g_.Log.Planes[plane_ - 1])));
}

void frmBWeights::ShowPointer(int index, const DialPointer& pointer) {
    pointers_[static_cast<std::size_t>(index - 1)] = pointer;
    CWKnob1_->SetPointer(index, pointer.angle, pointer.visible);
}

void frmBWeights::ShowWeightPointers() {
    veltrim::ShowWeightPointers(g_.Log.Planes[plane_ - 1], pointers_);
    for (int k = 1; k <= kWeightEntries + 1; ++k) ShowPointer(k, pointers_[std::size_t(k - 1)]);
}

// ---- editing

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
    gridBplane_->item(row, column)->setText(QString::fromStdString(entry.cellText));
    ReadGridWeights();
    job_.Steps().MarkCompletedSteps();
}

void frmBWeights::ReadGridWeights() {
    std::vector<WeightGridRow> rows;
    for (int r = 0; r < gridBplane_->rowCount(); ++r) {
        WeightGridRow row;
        for (int c = 0; c < 3; ++c) {
            const QTableWidgetItem* item = gridBplane_->item(r, c);
            row[std::size_t(c)] = item ? item->text().toStdString() : std::string();
        }
        rows.push_back(row);
    }
    veltrim::ReadGridWeights(g_.Log.Planes[plane_ - 1], optBalLoc_[1]->isChecked(), rows);
    ShowEffectiveWeight();
    ShowWeightPointers();
}

void frmBWeights::PlaneClicked(int index) {
    if (index + 1 > g_.Log.PlaneCount) return;  // a disabled button
    cellEditor_->Commit();
    if (windowNumber_ >= 1 && windowNumber_ <= kMaxBalanceWindows) {
        g_.Layout.BalancePlane[std::size_t(windowNumber_ - 1)] = int16_t(index + 1);
    }
    SetupBPlane();
    SetupWeightGrid();
    {
        ScopedFlag loading(loading_);
        optWT_[g_.Log.Planes[plane_ - 1].KeepTrialWeights != 0 ? 1 : 0]->setChecked(true);
    }
    if (!Frame3_->isHidden()) RecomputeShownSolution();
    job_.Steps().SelectStep(2 * plane_);
}

void frmBWeights::LocationModeClicked(int mode) {
    for (QLineEdit* box : txtBAngle_) box->setEnabled(mode == 1);
    if (loading_) return;
    g_.Setup.Planes.LocationMode[std::size_t(plane_ - 1)] = int16_t(mode);
    SetupWeightGrid();
    job_.Steps().MarkCompletedSteps();
}

void frmBWeights::KeepClicked(bool keep) {
    if (loading_) return;
    g_.Log.Planes[plane_ - 1].KeepTrialWeights = keep ? kTrue : kFalse;
    if (!Frame3_->isHidden()) RecomputeShownSolution();
}

void frmBWeights::ClearWeights() {
    cellEditor_->Commit();
    PlaneTrialWeights& weights = g_.Log.Planes[plane_ - 1];
    weights.WeightMag.fill(0);
    weights.WeightAngle.fill(0);
    fillGridBPlane();
    job_.Steps().MarkCompletedSteps();
}

// A refused entry gets its previous value back, selected for retyping.
void frmBWeights::CheckLocationBox(int index) {
    QLineEdit* box = txtBAngle_[std::size_t(index)];
    if (loading_ || !box->isModified()) return;  // passing through the box changes nothing
    box->setModified(false);
    const LocationBoxResult result =
        ApplyLocationEntry(g_.Setup.Planes, plane_, index, box->text().toStdString());
    box->setText(QString::fromStdString(result.shownText));
    if (!result.message.empty()) {
        job_.Messages().Show(result.message);
        box->setFocus();
        box->selectAll();
        return;
    }
    if (index == 1) SetupWeightGrid();
    fillGridBPlane();
    job_.Steps().MarkCompletedSteps();
}

void frmBWeights::RecomputeShownSolution() { job_.RecomputeSolution(); }

// ---- the solution

void frmBWeights::ShowResults() {
    std::vector<std::string> positions;
    for (int r = 0; r < gridBplane_->rowCount(); ++r) {
        const QTableWidgetItem* item = gridBplane_->item(r, 2);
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
    Frame3_->show();
    ShowJobWarnings();
    // The window grows to hold the solution rather than squeezing the dial.
    QWidget* frame = Frame();
    frame->resize(frame->size().expandedTo(frame->sizeHint()));
}

void frmBWeights::HideBalanceSolution(bool trialWeightsReady) {
    Frame1_->show();
    for (QRadioButton* option : optWT_) option->setEnabled(trialWeightsReady);
    Frame3_->hide();
    ShowPointer(12, {pointers_[11].angle, false});
    ShowPointer(13, {pointers_[12].angle, false});
    ShowJobWarnings();
}

void frmBWeights::ShowJobWarnings() {
    const std::vector<std::string> warnings = Frame3_->isHidden()
                                                  ? TrialRunWarnings(g_, kDegreeUtf8)
                                                  : SolutionWarnings(g_, job_.Calcs(), kDegreeUtf8);
    std::string text;
    for (const std::string& warning : warnings) text += (text.empty() ? "" : "\n") + warning;
    lblJobWarnings_->setText(QString::fromStdString(text));
    lblJobWarnings_->setVisible(!text.empty());
}

// ---- place and lifecycle

void frmBWeights::SaveLocation() {
    SaveBalanceWindowRect(g_.Layout, windowNumber_, TwipsRectOf(Frame()));
}

void frmBWeights::RestoreLocation() {
    PlaceFrame(Frame(), BalanceWindowRect(g_.Layout, windowNumber_));
}

void frmBWeights::Activated() {
    Guarded([this] { job_.Steps().SelectStep(2 * plane_); });
}

void frmBWeights::Unload() {
    if (g_.ShuttingDown != kFalse || windowNumber_ == 0) return;
    cellEditor_->Commit();
    SaveLocation();
    CloseBalanceWindow(g_.Layout);
    job_.Files().SaveLayout();
    windowNumber_ = 0;  // counted out once
}

void frmBWeights::closeEvent(QCloseEvent* event) {
    Guarded([this] { Unload(); });
    event->accept();
}

}  // namespace veltrim
