#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "job/balancing_job.h"
#include "weights/balance_weights_rules.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;
class QToolButton;

namespace veltrim {

class BalanceDial;
class GridCellEditor;

// A balance weights window (caption "Balance Weights"): the trial weights of one plane, where the
// plane takes weights ("Any Loc." or "Fixed Loc."), whether they stay on the rotor, the dial and
// the solution. Every value lives in the job's records; the window keeps only its number and the
// plane it shows. Meant to live in a QMdiSubWindow; the main window opens, reaches and closes it.
class frmBWeights : public QWidget, public JobListener {
    Q_OBJECT

  public:
    // The window's load: takes the next window number and fills itself.
    explicit frmBWeights(BalancingJob& job, QWidget* parent = nullptr);
    ~frmBWeights() override;

    int WindowNumber() const { return windowNumber_; }
    int Plane() const { return plane_; }

    // What the job tells its windows.
    void PlaneWeightsChanged(int plane) override;
    void SolutionChanged(const SolutionChange& change) override;
    void RunChanged(int slot, RunChange how) override;
    void ConfigurationSaved() override;
    void RotorDataChanged() override;

    // Plane buttons, location settings, grid and dial from the data.
    void SetupBWeights();
    void SetupBPlane();
    void fillGridBPlane();
    // The solution just computed, for this window's plane.
    void ShowResults();
    // The "Trial Weights" frame and its options as the step sequence decides; the solution hidden.
    void HideBalanceSolution(bool trialWeightsReady);
    // The job's warnings under the window: the trial runs', and the solution's while it shows.
    void ShowJobWarnings();
    // Stores the window's rectangle (its frame in the main window) in the layout.
    void SaveLocation();
    // The rectangle stored for this window number, applied to its frame.
    void RestoreLocation();
    // The operator came to this window: the step of the plane's trial weights.
    void Activated();
    // The window closes: unless the program is shutting down, its place is saved and it no longer
    // counts as open.
    void Unload();

  signals:
    // The window grew to hold the solution: the main window keeps it clear of the control window.
    void grown();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildControls();
    void SetupWeightGrid();
    void ShowEffectiveWeight();
    void ShowWeightPointers();
    void ShowPointer(int index, const DialPointer& pointer);
    void Change(const std::function<void()>& operation, const std::function<void()>& ownRedraw);
    void RefreshPlane();
    void ShowKeepChoice();
    void CellEdited(int row, int column, const QString& typed);
    void PlaneClicked(int index);
    void LocationModeClicked(int mode);
    void KeepClicked(bool keep);
    void ClearWeights();
    void CheckLocationBox(int index);
    void MethodClicked(int method);
    // Under the weights: the method, the largest predicted 1x, the plane's confidence and the
    // balance quality.
    void ShowAssurance();
    void RecomputeShownSolution();
    QWidget* Frame() const;  // the sub-window around this one, or this one

    BalancingJob& job_;
    const GlobalValues& g_;
    int windowNumber_ = 0;
    int plane_ = 1;
    bool loading_ = false;
    std::function<void()> ownRedraw_;  // while this window changes its plane
    DialPointers pointers_{};
    DialScale dialScale_{};

    QGroupBox* Frame2_;
    std::array<QToolButton*, kMaxPlanes> cmdPlane_{};
    std::array<QRadioButton*, 2> optBalLoc_{};
    std::array<QLineEdit*, 2> txtBAngle_{};
    QTableWidget* gridBplane_;
    QLineEdit* txtBplane_;
    GridCellEditor* cellEditor_;
    QGroupBox* Frame1_;
    std::array<QRadioButton*, 2> optWT_{};
    QGroupBox* Frame3_;
    QLabel* lblResults_;
    QLabel* lblInfCoeff_;
    QLabel* lblPredicted_;
    std::array<QRadioButton*, 2> optMethod_{};  // "Least Squares", "Min-Max"
    QLabel* lblPeak_;
    QLabel* lblConfidence_;
    QLabel* lblQuality_;
    QLabel* lblJobWarnings_;
    BalanceDial* CWKnob1_;
    QLabel* lblEffWt_;
    QToolButton* cmdClearWts_;
};

}  // namespace veltrim
