#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "display/plot_rules.h"
#include "job/balancing_job.h"

class QLabel;
class QCPCurve;
class QCPGraph;
class QToolButton;

namespace veltrim {

class GraphView;
class RunDataGrid;

// A plot window: one channel's vibration as a polar diagram of the stored runs' 1x vectors, as the
// latest time record with the tach, or as the latest spectrum; the run data grid between its
// toolbar and its plot lists the channel's stored readings. The window keeps its slot, form, scale
// mode, channel and the operator's zoom per form; every reading lives in the job's records. Meant
// to live in a QMdiSubWindow; the main window opens, refreshes and closes it.
class frmDisplay : public QWidget, public JobListener {
    Q_OBJECT

  public:
    // The window's load: takes the next slot and shows that slot's form and channel.
    explicit frmDisplay(BalancingJob& job, QWidget* parent = nullptr);
    ~frmDisplay() override;

    int WindowSlot() const { return windowSlot_; }
    int16_t PlotType() const { return plotType_; }
    ScaleMode Scale() const { return scaleMode_; }
    int SelectedChannel() const { return selectedChannel_; }
    bool LogAxis() const { return logAxis_; }
    const UserLimits& User() const { return user_; }
    GraphView* Graph(int16_t form) const;

    // What the job tells its windows: new, typed or replaced readings, and a saved configuration.
    void RunChanged(int slot, RunChange how) override;
    void ConfigurationSaved() override;

    // After a configuration change: channel buttons and the current form afresh, redrawn.
    void SetupDisplay();
    // Redraws form `type` (0 the window's own form); other values draw nothing.
    void PlotTheData(int type);
    // Shows form `type` (1..3) and remembers it for the window's slot.
    void ChangePlotType(int type);
    // A project opened: a window in instrument scale that would show none (or not all) of the
    // job's stored runs of its channel goes to auto scale, which fits them.
    void FitScaleToRuns();
    // A picture of the window on the clipboard.
    void CopyPlotWindow();
    // The channel buttons and the run grid afresh.
    void SetupGridData();
    // Column run + 1 of the run grid from the records, or every column for run 0.
    void UpdateGridData(int run);
    // The display timer's redraw after new data: at once while the window can be seen, else when
    // it is next shown.
    void RefreshAfterNewData(int run);

    void SaveLocation();
    void RestoreLocation();
    // The operator came to this window: the step of the run grid's current column.
    void Activated();
    // Unless the program is shutting down, the window's place is saved and it no longer counts.
    void Unload();

  signals:
    // A right click in the plot area: the main window shows its plot menu for this window.
    void graphMenuRequested(veltrim::frmDisplay* window, const QPoint& globalPosition);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void BuildControls();
    void BuildToolbar();
    void BuildGraphs();
    void BuildPolarMarks();
    void FillChannelButtons();
    void ShowButtonGroups();
    void SetupPlotForm();
    void PlotPolar();
    void PlotTime();
    void PlotSpectrum();
    void ComputeRings(const AxisLimits& limits);
    void PlacePolarLabels();
    void ShowRotationPicture();
    void LayoutWindow();
    void LayoutGraph();
    void ChannelClicked(int index);
    void PlotTypeClicked();
    void ScaleClicked();
    void LinLogClicked();
    void GraphZoomed(const AxisLimits& shown);
    void SetLogAxis(bool log);
    bool CanBeSeen() const;
    QWidget* Frame() const;

    BalancingJob& job_;
    const GlobalValues& g_;
    int windowSlot_ = 0;
    int16_t plotType_ = kPolarPlot;
    ScaleMode scaleMode_ = kInstrumentScale;
    int selectedChannel_ = 0;
    bool logAxis_ = false;
    UserLimits user_;
    bool loading_ = false;
    bool stale_ = false;  // new data arrived while the window could not be seen
    std::optional<AxisLimits> ringsMadeFor_;

    QWidget* Toolbar1_;
    QWidget* FrameChnl_;
    QWidget* FrameScale_;
    std::array<QToolButton*, kChannels> cmdChnl_{};
    std::array<QToolButton*, 3> cmdPlotType_{};
    std::array<QToolButton*, 3> cmdScale_{};
    std::array<QToolButton*, 2> cmdLinLog_{};
    RunDataGrid* gridData_;
    GraphView* cwgPolar_;
    GraphView* cwgTime_;
    GraphView* cwgSpec_;
    QCPCurve* polarPoints_;
    std::array<QCPCurve*, kRingCount> polarRings_{};
    QCPGraph* timeChannel_;
    QCPGraph* timeTach_;
    QCPGraph* spectrumLines_;
    std::array<QLabel*, 4> lblDEG_{};
    QLabel* lblDIV_;
    QLabel* picTransducer_;
    std::array<QLabel*, 2> picRotation_{};
};

}  // namespace veltrim
