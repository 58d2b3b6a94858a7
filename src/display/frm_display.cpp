/*
 * Turns toolbar clicks, notices from the job and calls from the main window into changes of the
 * plot window's own state, then redraws from the job's records. Channel and form are kept with the
 * job under windowSlot_, which the constructor takes and Unload gives up. Most changes update the
 * buttons first, then call PlotTheData, and refresh the run grid when its contents are affected.
 * New data that arrives while the window cannot be seen only sets stale_, and showEvent catches
 * up.
 */
#include "display/frm_display.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QToolButton>

#include "core/scoped_flag.h"
#include "display/graph_view.h"
#include "display/plot_window_layout.h"
#include "display/run_data_grid.h"
#include "widgets/child_window_place.h"
#include "widgets/guarded.h"
#include "widgets/twips.h"
#include "widgets/window_capture.h"

namespace veltrim {

// Registers with the job even during shutdown, so the destructor's Forget has its match. In that
// case no slot is taken, windowSlot_ stays 0 and Unload does nothing.
frmDisplay::frmDisplay(BalancingJob& job, QWidget* parent)
    : QWidget(parent), job_(job), g_(job.Globals()) {
    setObjectName("frmDisplay");
    setAttribute(Qt::WA_DeleteOnClose);
    BuildControls();
    job_.Listen(*this);
    if (g_.ShuttingDown != kFalse) return;
    {
        // While loading_ is set, LayoutWindow and SaveLocation return at once, so a half-built
        // window cannot overwrite the place stored for its slot.
        ScopedFlag loading(loading_);
        windowSlot_ = job_.OpenPlotWindow();
        scaleMode_ = kInstrumentScale;
        plotType_ = StoredPlotForm(g_.Layout, windowSlot_);
        SetupDisplay();
        SetupGridData();
        gridData_->HideEditor();
        ShowButtonGroups();
    }
    // Without a stored size, 3800 by 6500 twips give about 253 by 433 pixels. Qt holds back the
    // resize event of a hidden widget, so LayoutWindow is called directly.
    resize(PlotWindowRect(g_.Layout, windowSlot_).width.value_or(3800) / kTwipsPerPixel,
           PlotWindowRect(g_.Layout, windowSlot_).height.value_or(6500) / kTwipsPerPixel);
    LayoutWindow();
}

frmDisplay::~frmDisplay() { job_.Forget(*this); }

QWidget* frmDisplay::Frame() const { return FrameOf(const_cast<frmDisplay*>(this)); }

// ---- what the job tells

void frmDisplay::RunChanged(int slot, RunChange how) {
    switch (how) {
        case RunChange::Acquired:
            RefreshAfterNewData(slot);
            break;
        case RunChange::Typed:  // the grid shows it; the plot follows with the next display tick
            UpdateGridData(0);
            break;
        case RunChange::Replaced:
            PlotTheData(0);
            UpdateGridData(0);
            break;
        case RunChange::Written:
            break;
    }
}

void frmDisplay::ConfigurationSaved() {
    SetupDisplay();
    SetupGridData();
}

// ---- what the main window calls

void frmDisplay::SetupDisplay() {
    FillChannelButtons();
    SetupPlotForm();
    PlotTheData(plotType_);
    PlacePolarLabels();
}

void frmDisplay::ChangePlotType(int type) {
    // Other values are ignored before anything is stored. The layout comes last because
    // LayoutGraph sizes only the current form's graph, and the polar form needs a square and a
    // larger minimum height.
    if (type < kPolarPlot || type > kSpectrumPlot) return;
    plotType_ = int16_t(type);
    job_.StorePlotForm(windowSlot_, plotType_);
    ShowButtonGroups();  // the menu changes the form too, and the buttons follow it
    SetupPlotForm();
    PlotTheData(plotType_);
    LayoutWindow();
}

void frmDisplay::CopyPlotWindow() { CopyToClipboard(GrabFormImage(Frame())); }

void frmDisplay::SetupGridData() {
    FillChannelButtons();
    gridData_->SetChannel(selectedChannel_);
}

void frmDisplay::UpdateGridData(int run) { gridData_->UpdateGridData(run); }

bool frmDisplay::CanBeSeen() const {
    // Qt counts a minimized window as visible, so both the window's frame and the main window are
    // checked as well.
    return isVisible() && !Frame()->isMinimized() && !window()->isMinimized();
}

void frmDisplay::RefreshAfterNewData(int run) {
    if (!CanBeSeen()) {
        stale_ = true;
        return;
    }
    PlotTheData(0);
    UpdateGridData(run);
}

void frmDisplay::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!stale_) return;
    PlotTheData(0);
    // Which runs were missed is not remembered, so every column is refreshed. PlotTheData has
    // already cleared stale_.
    UpdateGridData(0);
}

// ---- the toolbar

void frmDisplay::FillChannelButtons() {
    const ChannelConfig& channels = g_.Setup.Channels;
    // The channel is read back from the stored layout on each call, so a new choice must be stored
    // before this runs or the old one returns.
    selectedChannel_ = ChooseShownChannel(channels, StoredPlotChannel(g_.Layout, windowSlot_));
    const auto buttons = ChannelButtons(channels);
    for (int i = 0; i < kChannels; ++i) {
        QToolButton* cmd = cmdChnl_[std::size_t(i)];
        const ChannelButton& button = buttons[std::size_t(i)];
        cmd->setText(QString::fromStdString(button.caption));
        cmd->setToolTip(QString::fromStdString(button.tooltip));
        // A channel without a name is still named for a screen reader.
        cmd->setAccessibleName(button.tooltip.empty() ? QString("Channel %1").arg(i + 1)
                                                      : QString::fromStdString(button.tooltip));
        cmd->setEnabled(button.enabled);
        cmd->setStyleSheet(i + 1 == selectedChannel_ ? "background-color: rgb(0, 0, 255); "
                                                       "color: white;"
                                                     : "");
    }
}

void frmDisplay::ShowButtonGroups() {
    for (int k = 0; k < 3; ++k) {
        cmdPlotType_[std::size_t(k)]->setVisible(k + 1 == plotType_);
        cmdScale_[std::size_t(k)]->setVisible(k + 1 == scaleMode_);
    }
    const bool spectrum = plotType_ == kSpectrumPlot;
    // The visible lin/log button names the axis a click gives.
    const bool linearShown = !spectrum || logAxis_;
    // On a linear spectrum the Log button shows, on a logarithmic one Lin. The other forms show
    // Lin, disabled.
    cmdLinLog_[0]->setVisible(linearShown);
    cmdLinLog_[1]->setVisible(!linearShown);
    cmdLinLog_[0]->setEnabled(spectrum);
    cmdLinLog_[1]->setEnabled(spectrum);
}

void frmDisplay::ChannelClicked(int index) {
    Guarded(job_.Messages(), [this, index] {
        selectedChannel_ = index + 1;
        job_.StorePlotChannel(windowSlot_, int16_t(selectedChannel_));
        FillChannelButtons();
        ringsMadeFor_.reset();  // the per-division label names the new channel's unit
        PlotTheData(0);
        gridData_->SetChannel(selectedChannel_);
        PlacePolarLabels();
    });
}

void frmDisplay::PlotTypeClicked() {
    Guarded(job_.Messages(), [this] { ChangePlotType(NextPlotForm(plotType_)); });
}

void frmDisplay::ScaleClicked() {
    Guarded(job_.Messages(), [this] {
        scaleMode_ = ScaleMode(NextScaleMode(scaleMode_));
        ShowButtonGroups();
        // Forgetting the limits makes PlotPolar rebuild the rings and their label even if the new
        // mode gives the same limits.
        ringsMadeFor_.reset();
        PlotTheData(0);
    });
}

void frmDisplay::FitScaleToRuns() {
    // Auto and user scale are left as they are; only instrument scale can hide stored runs this
    // way.
    if (scaleMode_ != kInstrumentScale || !RunsOutsideInstrumentScale(g_, selectedChannel_)) return;
    scaleMode_ = kAutoScale;
    ShowButtonGroups();
    ringsMadeFor_.reset();
    PlotTheData(0);
}

void frmDisplay::LinLogClicked() {
    if (plotType_ != kSpectrumPlot) return;
    Guarded(job_.Messages(), [this] {
        // The axis is switched before the redraw, because PlotSpectrum picks its points and limits
        // by logAxis_.
        SetLogAxis(!logAxis_);
        ShowButtonGroups();
        PlotTheData(kSpectrumPlot);
    });
}

// The operator's zoom or pan becomes this form's user scale; the other forms keep theirs.
void frmDisplay::GraphZoomed(const AxisLimits& shown) {
    user_.Store(plotType_, shown);
    if (plotType_ == kPolarPlot) {
        ComputeRings(shown);
        cwgPolar_->replot(QCustomPlot::rpQueuedReplot);
    }
}

// ---- place and life

void frmDisplay::SaveLocation() {
    // Before the window sits in its frame it has no place of its own to keep.
    if (loading_ || !HasFrame(this)) return;
    job_.SavePlotWindowRect(windowSlot_, TwipsRectOf(Frame()));
}

void frmDisplay::RestoreLocation() { PlaceFrame(Frame(), PlotWindowRect(g_.Layout, windowSlot_)); }

void frmDisplay::Activated() {
    Guarded(job_.Messages(), [this] { gridData_->SelectStepOfCurrentColumn(); });
}

void frmDisplay::Unload() {
    // The order matters: the place is saved while the slot is still held, the window is then
    // counted out, and SaveLayout comes after both. A second call finds slot 0 and returns.
    if (g_.ShuttingDown != kFalse || windowSlot_ == 0) return;
    SaveLocation();
    job_.ClosePlotWindow();
    job_.SaveLayout();
    windowSlot_ = 0;  // counted out once
}

void frmDisplay::closeEvent(QCloseEvent* event) {
    Guarded(job_.Messages(), [this] { Unload(); });
    // Accepting the close deletes the window, since WA_DeleteOnClose is set, and the destructor
    // then takes it off the job's list.
    event->accept();
}

}  // namespace veltrim
