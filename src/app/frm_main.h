#pragma once

#include <QImage>
#include <QMainWindow>
#include <memory>

#include "acquisition/acquisition_cycle.h"
#include "acquisition/analyzer_choice.h"
#include "acquisition/block_processor.h"
#include "app/main_actions.h"
#include "app/step_sequence.h"
#include "balance/balance_calcs.h"
#include "core/project_files.h"
#include "core/project_open.h"

class QMdiArea;
class QMdiSubWindow;
class QTimer;

namespace veltrim {

class MainToolbar;
class frmControl;
class frmSimulator;
class frmToolkit;

// The main window: holds the child windows, turns menus, toolbar and timers into engine calls,
// and runs start-up and shut-down. It computes nothing itself.
class frmMain : public QMainWindow, public ProjectHost, public AcquisitionHost, public StepHost {
    Q_OBJECT

  public:
    frmMain(GlobalValues& globals, FileSystem& fs, MessageSink& messages, const Clock& clock,
            BalanceCalcs& calcs, Analyzer& analyzer, QWidget* parent = nullptr);
    ~frmMain() override;

    // The window load: settings, the most recent project, the display timer, the step controls.
    void StartUp();

    void SaveFormLocations();
    void CloseChildWindows();
    void CWButton1_Click();
    void StartAcquisition_Timer();
    void Timer1_Timer();

    // Where the project dialog asks for a file name; tests answer it themselves. Returns the
    // chosen name, or an empty text when the operator cancels.
    std::function<QString(bool createNew, const QString& folder)> projectDialog;

    StepSequence& Steps() { return *steps_; }
    AcquisitionCycle& Cycle() { return *cycle_; }
    const MainActions& Actions() const { return actions_; }
    MainToolbar& Toolbar() const { return *toolbar_; }

    // ProjectHost
    void SetCaption(const std::string& caption) override;
    void SetStatus(const std::string& status) override;
    void Repaint() override;
    void ReopenWindows() override;
    void RebuildRecentMenu() override;
    void RefreshStepControls() override;

    // AcquisitionHost (SetStatus above serves both)
    void SetSwitch(bool on) override;
    void SetPauseColour(PauseColour colour) override;
    void EnableStartTimer(bool enabled) override;
    void EnableProjectCommands(bool enabled) override;
    void SetBusyCursor(bool busy) override;
    void UpdateStepControls() override;
    bool NextStepButtonEnabled() const override;

    // StepHost
    void EnableCommand(StepCommand command, bool enabled) override;
    void SetStepLabel(int row, const std::string& label) override;
    void HighlightStep(int row) override;
    void ClearStatus() override { SetStatus(""); }
    void RedrawPlots() override {}
    void RefillBalanceWeights() override {}
    void HideBalanceSolution(bool) override {}
    void ShowResults() override {}
    void PauseContinue() override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void ConnectCommands();
    void ProjectCommand(bool createNew);
    void OpenRecent(int index);
    void ArrangeWindows(int arrangement);
    void ShowControlWindow();
    void ShowSimulatorWindow();
    void ShowToolkit();
    void StepCycle();
    void StopAcquisitionForClosing();
    void SaveSnapshotCommand();
    void ApplyRunoutCommand();
    void PrintScreenCommand();
    void CopyDisplayCommand();
    void ResultsReportCommand();
    void ConfigurationReportCommand();
    bool ReopenProject(const std::string& path, bool createNew);

    GlobalValues& g_;
    MessageSink& messages_;
    const Clock& clock_;
    BalanceCalcs& calcs_;
    Analyzer& analyzer_;
    ProjectFiles files_;
    ProjectOpener opener_;
    BlockProcessor processor_;
    std::unique_ptr<AcquisitionCycle> cycle_;
    std::unique_ptr<StepSequence> steps_;
    MainActions actions_;
    MainToolbar* toolbar_;
    QMdiArea* mdiArea_;
    QTimer* Timer1_;
    QTimer* StartAcquisition_;
    QTimer* cycleTimer_;
    frmControl* control_ = nullptr;
    QMdiSubWindow* controlWindow_ = nullptr;
    frmSimulator* simulator_ = nullptr;
    QMdiSubWindow* simulatorWindow_ = nullptr;
    frmToolkit* toolkit_ = nullptr;  // one dialog, shown again when asked for again
    QImage Picture1_;                // the last captured window image
};

}  // namespace veltrim
