#pragma once

#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <vector>

#include "app/main_actions.h"
#include "app/text_viewer.h"
#include "job/balancing_job.h"

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QPrinter;
class QTimer;

namespace veltrim {

class MainToolbar;
class frmControl;
class frmSimulator;
class frmAbout;
class frmToolkit;
class frmBWeights;
class frmComments;
class frmDisplay;
class frmMTG;

// The main window: holds the child windows, turns menus, toolbar and timers into calls on its
// balancing job, and shows what the job reports. It computes nothing itself.
class frmMain : public QMainWindow, public JobView, public JobListener {
    Q_OBJECT

  public:
    // A job on the data folder `dataFolder` with the analyzer `analyzer`; a simulated analyzer
    // runs on `simulationClock`.
    frmMain(const std::string& dataFolder, FileSystem& fs, MessageSink& messages,
            const Clock& clock, const AnalyzerSetup& analyzer,
            const SimulationClock& simulationClock, QWidget* parent = nullptr);
    ~frmMain() override;

    // The window load: settings, the most recent project, the display timer, the step controls.
    void StartUp();

    void SaveFormLocations();
    // The control window's place goes into the layout with the others'.
    void SaveControlLocation();
    void CloseChildWindows();
    void CWButton1_Click();
    void StartAcquisition_Timer();
    void Timer1_Timer();

    // Where the project dialog asks for a file name; tests answer it themselves. Returns the
    // chosen name, or an empty text when the operator cancels.
    std::function<QString(bool createNew, const QString& folder)> projectDialog;
    // Where the machine picture's file is chosen; an empty text when the operator cancels.
    std::function<QString()> pictureDialog;
    // Where a stored-coefficient file is chosen, to write (`save`) or to read; an empty text when
    // the operator cancels.
    std::function<QString(bool save)> coefficientsDialog;
    // Where a written report goes to the desktop's viewer; where it fails, the program shows the
    // report in a window of its own.
    ViewerLauncher launchViewer = OpenInTextViewer;
    // Where the PDF balance report goes, starting from `suggested`; an empty text when the
    // operator cancels.
    std::function<QString(const QString& suggested)> pdfReportDialog;
    // The system's print dialog for `printer`; false when the operator cancels.
    std::function<bool(QPrinter& printer)> printDialog;

    BalancingJob& Job() { return job_; }
    StepSequence& Steps() { return job_.Steps(); }
    AcquisitionCycle& Cycle() { return job_.Cycle(); }
    const MainActions& Actions() const { return actions_; }
    MainToolbar& Toolbar() const { return *toolbar_; }

    // JobView
    void SetCaption(const std::string& caption) override;
    void SetStatus(const std::string& status) override;
    void Repaint() override;
    void ReopenWindows() override;
    void RebuildRecentMenu() override;
    void RebuildStepGrid() override;
    void SetSwitch(bool on) override;
    void SetPauseColour(PauseColour colour) override;
    void EnableStartTimer(bool enabled) override;
    void EnableProjectCommands(bool enabled) override;
    void SetBusyCursor(bool busy) override;
    void EnableCommand(StepCommand command, bool enabled) override;
    void SetStepLabel(int row, const std::string& label) override;
    void HighlightStep(int row) override;

    // JobListener: the status bar names a trial weight's warning; the step list follows a saved
    // configuration. The child windows listen to the job themselves.
    void RunChanged(int slot, RunChange how) override;
    void ConfigurationSaved() override;

    // The open plot windows, in the order they opened.
    const std::vector<frmDisplay*>& PlotWindows() const { return plotWindows_; }
    // The plot menu a right click on a graph opens, with the window it acts on.
    QMenu* GraphMenu() const { return mnuPUgraph_; }

    // The comments and machine picture windows; null while closed.
    frmComments* CommentsWindow() const;
    frmMTG* PictureWindow() const;

    // The open balance weights windows, in the order they opened.
    const std::vector<frmBWeights*>& BalanceWindows() const { return balanceWindows_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // Control > Save Influence Coefficients... and One-Shot Solution...
    void SaveInfluenceCoefficientsCommand();
    void OneShotSolutionCommand();
    void ConnectCommands();
    void ProjectCommand(bool createNew);
    void OpenRecent(int index);
    void ArrangeWindows(int arrangement);
    void ShowControlWindow();
    void ShowSimulatorWindow();
    void ShowToolkit();
    void ShowAbout();
    // Edit "&Tavrix...": the configuration dialog; a change that no longer fits the stored runs
    // rebuilds the control and balance weights windows.
    void ShowConfiguration();
    // Window menu: another balance weights window, up to eight.
    void AddBalanceWindow();
    // Toolbar: the first balance weights window, opened when there is none.
    void ShowBalanceWindow();
    frmBWeights* OpenBalanceWindow();
    // Moves a window that the control window would cover beside it, where there is room.
    void KeepClearOfControlWindow(QWidget* frame);
    // Window menu and toolbar: another plot window, up to eight.
    void AddPlotWindow();
    frmDisplay* OpenPlotWindow();
    void BuildGraphMenu();
    void BuildAnnotationMenus();
    // The one comments or picture window, opened when there is none.
    frmComments* ShowCommentsWindow();
    frmMTG* ShowPictureWindow();
    void LoadMachinePictureCommand();
    void RemoveMachinePictureCommand();
    void ShowGraphMenu(frmDisplay* window, const QPoint& globalPosition);
    void SubWindowActivated(QMdiSubWindow* frame);
    void StepCycle();
    void PauseContinue();
    void SaveSnapshotCommand();
    void ApplyRunoutCommand();
    void PrintScreenCommand();
    void CopyDisplayCommand();
    void ResultsReportCommand();
    void ConfigurationReportCommand();
    void BalanceReportPdfCommand();
    void PrintBalanceReportCommand();
    void ShowWrittenReport(const std::string& path);
    void BuildStatusBar();
    // The configuration's analyzer choice taken, kept in the data folder and named.
    void ApplyAnalyzerChoice(const AnalyzerChoice& choice);
    // Acquisition > Record to File...: starts a recording, or stops the one running.
    void RecordToFileCommand();
    // The analyzer in use, its lost blocks and the recording, on the status bar.
    void RefreshAnalyzerLabel();

    BalancingJob job_;
    const GlobalValues& g_;  // the job's, named short for the many reads
    MessageSink& messages_;
    MainActions actions_;
    MainToolbar* toolbar_;
    QLabel* lblStatus_;
    QLabel* lblDateTime_;
    QLabel* lblAnalyzer_;
    QMdiArea* mdiArea_;
    QTimer* Timer1_;
    QTimer* StartAcquisition_;
    QTimer* cycleTimer_;
    frmControl* control_ = nullptr;
    QMdiSubWindow* controlWindow_ = nullptr;
    frmSimulator* simulator_ = nullptr;
    QMdiSubWindow* simulatorWindow_ = nullptr;
    std::vector<frmBWeights*> balanceWindows_;
    std::vector<frmDisplay*> plotWindows_;
    QMenu* mnuPUgraph_ = nullptr;
    QPointer<frmDisplay> graphMenuWindow_;  // the window whose graph asked for the menu
    QPointer<frmComments> comments_;
    QPointer<frmMTG> picture_;
    QMenu* mnuPUcomments_ = nullptr;
    QMenu* mnuPUmtg_ = nullptr;
    QAction* mnuPUmtgRemove_ = nullptr;
    QPointer<QMdiSubWindow> lastActive_;
    // Windows that open with a project do not move the step; only the operator coming to one
    // does.
    bool windowsArriving_ = false;
    bool showingSwitch_ = false;     // the switch is set to show the state, not turned
    frmToolkit* toolkit_ = nullptr;  // one dialog, shown again when asked for again
    QPointer<frmAbout> about_;
    QImage Picture1_;  // the last captured window image
};

// The file dialog for a stored-coefficient file: to write one (`save`) or to read one, starting
// beside the project.
QString ChooseCoefficientsFile(QWidget* parent, bool save, const QString& projectPath);

}  // namespace veltrim
