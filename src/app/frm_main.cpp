#include "app/frm_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <utility>

#include "annotations/frm_comments.h"
#include "annotations/frm_mtg.h"
#include "app/display_timing.h"
#include "app/frm_control.h"
#include "app/frm_simulator.h"
#include "app/main_toolbar.h"
#include "app/main_window_rules.h"
#include "core/dates.h"
#include "core/scoped_flag.h"
#include "display/frm_display.h"
#include "job/window_places.h"
#include "toolkit/frm_toolkit.h"
#include "weights/frm_bweights.h"
#include "widgets/child_window_place.h"

namespace veltrim {

// g_ is taken from job_, so job_ must be declared before it in the class: members are initialised
// in declaration order, not in the order written here.
frmMain::frmMain(const std::string& dataFolder, FileSystem& fs, MessageSink& messages,
                 const Clock& clock, const AnalyzerSetup& analyzer,
                 const SimulationClock& simulationClock, QWidget* parent)
    : QMainWindow(parent),
      job_(fs, messages, clock, *this, analyzer, simulationClock),
      g_(job_.Globals()),
      messages_(messages),
      mdiArea_(new QMdiArea(this)),
      Timer1_(new QTimer(this)),
      StartAcquisition_(new QTimer(this)),
      cycleTimer_(new QTimer(this)) {
    setObjectName("frmMain");
    mdiArea_->setObjectName("mdiArea");
    setCentralWidget(mdiArea_);
    toolbar_ = new MainToolbar(this);
    addToolBar(toolbar_);
    job_.SetDataFolder(dataFolder);
    job_.Listen(*this);
    // EnableCommand and SetStatus use the menu actions and the status label without a null test,
    // so both must be built before StartUp sets the job going.
    actions_ = BuildMainMenus(*this, job_.Simulator() != nullptr);
    BuildStatusBar();

    Timer1_->setObjectName("Timer1");
    // Holds only until StartUp replaces it with the interval worked out from the analyzer
    // settings.
    Timer1_->setInterval(100);
    connect(Timer1_, &QTimer::timeout, this, &frmMain::Timer1_Timer);
    StartAcquisition_->setObjectName("StartAcquisition");
    StartAcquisition_->setInterval(500);
    // One firing per start; from then on cycleTimer_ carries the cycle.
    StartAcquisition_->setSingleShot(true);
    connect(StartAcquisition_, &QTimer::timeout, this, &frmMain::StartAcquisition_Timer);
    // The cycle advances one driver call or one block per tick, between window events.
    cycleTimer_->setInterval(1);
    connect(cycleTimer_, &QTimer::timeout, this, &frmMain::StepCycle);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &frmMain::SubWindowActivated);
    BuildGraphMenu();
    BuildAnnotationMenus();
    ConnectCommands();
}

// The status line and the date sit on the right of the status bar: in the toolbar a narrow window
// pushed them into its overflow menu, where nobody reads them. The left part names written files.
void frmMain::BuildStatusBar() {
    lblStatus_ = new QLabel("SysStatus", this);
    lblStatus_->setObjectName("lblStatus");
    lblStatus_->setMinimumWidth(200);
    lblStatus_->setWhatsThis("What the analyzer and the balancing job are doing.");
    lblDateTime_ = new QLabel(this);
    lblDateTime_->setObjectName("lblDateTime");
    lblAnalyzer_ =
        new QLabel(QString::fromStdString(AnalyzerDisplayName(job_.AnalyzerChosen())), this);
    lblAnalyzer_->setObjectName("lblAnalyzer");
    statusBar()->addPermanentWidget(lblStatus_);
    statusBar()->addPermanentWidget(lblDateTime_);
    statusBar()->addPermanentWidget(lblAnalyzer_);
}

// The child windows go first, while the job they show and the lists that track them still exist.
frmMain::~frmMain() {
    // Left to Qt, the child windows would be deleted by the base class destructor, which runs
    // after this class's members are gone.
    delete mdiArea_;
    delete toolkit_;  // a top-level dialog of its own, owned here
}

void frmMain::StartUp() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Nine tenths of the free screen: 1920 by 1040 gives 1728 by 936. Multiplying first
        // matters, as 9 / 10 alone is 0 in integers.
        resize(area.width() * 9 / 10, area.height() * 9 / 10);
        // rect() starts at the origin, so subtracting its centre from the screen's gives the
        // corner that centres the window.
        move(area.center() - rect().center());
    }
    setWindowTitle(QString::fromStdString("Veltrim v." + ProjectOpener::VersionText()));
    job_.StartUp();
    toolbar_->SetRuntimeTooltips();
    // Read after job_.StartUp, so that whatever that call puts into the settings counts.
    Timer1_->setInterval(DisplayTimerInterval(g_.Setup.Analyzer));
    Timer1_->start();
    // Called once directly, so the date and the labels do not wait for the first interval to pass.
    Timer1_Timer();
}

void frmMain::Timer1_Timer() {
    lblDateTime_->setText(QString::fromStdString(FormatReportDate(job_.Time().Now())));
    // The job ticks before the windows are refreshed, so the speed and the simulator show the
    // state after this tick.
    job_.DisplayTick();
    if (control_) control_->UpdateRPM();
    if (simulator_) simulator_->Refresh();
    RefreshAnalyzerLabel();
}

// ---- acquisition

void frmMain::CWButton1_Click() {
    job_.Cycle().SwitchClicked();
    // The timer starts only if the click left the cycle with work to do.
    if (job_.Cycle().Busy()) cycleTimer_->start();
}

void frmMain::StartAcquisition_Timer() {
    job_.Cycle().StartTimerFired();
    cycleTimer_->start();
}

void frmMain::StepCycle() {
    // A false result ends the ticking until a switch click or the start timer sets it going again.
    if (!job_.Cycle().Step()) cycleTimer_->stop();
}

void frmMain::PauseContinue() { job_.Cycle().PauseContinue(); }

void frmMain::SetSwitch(bool on) {
    // The flag marks the time in which the button is set by the job and not by a click.
    ScopedFlag showing(showingSwitch_);
    toolbar_->SetSwitchOn(on);
}

void frmMain::SetPauseColour(PauseColour colour) {
    toolbar_->SetButtonColour(0, colour == PauseColour::Green ? QColor(0, 255, 0)
                                 : colour == PauseColour::Red ? QColor(255, 0, 0)
                                                              : QColor(255, 255, 255));
}

void frmMain::EnableStartTimer(bool enabled) {
    // Starting a timer that already runs begins its 500 ms again, so enabling it twice delays the
    // one firing rather than adding a second.
    enabled ? StartAcquisition_->start() : StartAcquisition_->stop();
}

void frmMain::EnableProjectCommands(bool enabled) {
    actions_.editTavrix->setEnabled(enabled);
    actions_.fileNew->setEnabled(enabled);
    actions_.fileOpen->setEnabled(enabled);
    // An unused entry has an empty text and stays disabled even when the other project commands
    // are allowed.
    for (QAction* recent : actions_.fileRecent)
        recent->setEnabled(enabled && !recent->text().isEmpty());
}

void frmMain::SetBusyCursor(bool busy) {
    // Qt stacks override cursors, so each call with true needs its own call with false; after two
    // of the first, one of the second still leaves the wait cursor.
    busy ? QApplication::setOverrideCursor(Qt::WaitCursor) : QApplication::restoreOverrideCursor();
}

// ---- the job's view: steps

void frmMain::EnableCommand(StepCommand command, bool enabled) {
    switch (command) {
        case StepCommand::ClearAllMenu:
            actions_.controlClearAll->setEnabled(enabled);
            break;
        case StepCommand::ClearStepMenu:
            actions_.controlClearStep->setEnabled(enabled);
            break;
        case StepCommand::SaveRunMenu:
            actions_.controlSaveRun->setEnabled(enabled);
            break;
        case StepCommand::NextStepMenu:
            actions_.controlNextStep->setEnabled(enabled);
            break;
        case StepCommand::SolutionMenu:
            actions_.controlSolution->setEnabled(enabled);
            break;
        case StepCommand::PauseButton:
            toolbar_->Button(0)->setEnabled(enabled);
            break;
        case StepCommand::SaveDataButton:
            toolbar_->Button(8)->setEnabled(enabled);
            break;
        case StepCommand::SaveRunoutButton:
            toolbar_->Button(9)->setEnabled(enabled);
            break;
        case StepCommand::ApplyRunoutButton:
            toolbar_->Button(15)->setEnabled(enabled);
            break;
        default:
            // Everything not handled above belongs to the control window. While that is closed the
            // change is dropped, which is harmless because initGridControl asks for the button
            // states again.
            if (control_) control_->EnableCommand(command, enabled);
            break;
    }
}

void frmMain::SetStepLabel(int row, const std::string& label) {
    if (control_) control_->SetStepLabel(row, label);
}

void frmMain::HighlightStep(int row) {
    if (control_) control_->HighlightStep(row);
}

// ---- the job's view: projects

void frmMain::SetCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
    // The caption changes as a project opens: what the status bar said of the reports of the
    // project before no longer holds.
    statusBar()->clearMessage();
}

void frmMain::SetStatus(const std::string& status) {
    lblStatus_->setText(QString::fromStdString(status));
}

// repaint() draws at once, where update() would wait for the event loop.
void frmMain::Repaint() { repaint(); }

// The plot, balance weights, comments and picture windows the layout lists open again, counted
// afresh as each opens, without moving the step cursor from where the project left it.
void frmMain::ReopenWindows() {
    windowsArriving_ = true;
    const int plotWindows = std::clamp<int>(g_.Layout.PlotWindowCount, 0, kMaxPlotWindows);
    const int balanceWindows = std::clamp<int>(g_.Layout.BalanceWindowCount, 0, kMaxBalanceWindows);
    job_.CountOpenWindowsAfresh();
    for (int i = 0; i < plotWindows; ++i) OpenPlotWindow()->FitScaleToRuns();
    for (int i = 0; i < balanceWindows; ++i) OpenBalanceWindow();
    if (g_.Layout.CommentsWindowOpen != kFalse) ShowCommentsWindow();
    if (g_.Layout.PictureWindowOpen != kFalse) ShowPictureWindow();
    ShowControlWindow();
    // The control window finds its place last: the balance weights windows make way for it.
    for (frmBWeights* window : balanceWindows_) KeepClearOfControlWindow(FrameOf(window));
    windowsArriving_ = false;
}

void frmMain::RebuildRecentMenu() {
    for (int i = 0; i < kRecentProjects; ++i) {
        const std::string entry = g_.Settings.RecentProjects[i].Trimmed();
        QAction* item = actions_.fileRecent[i];
        item->setText(QString::fromStdString(entry));
        item->setVisible(IsRecentEntryShown(entry));
        // The acquisition state is tested here too; otherwise a rebuild during a run would enable
        // entries that EnableProjectCommands had switched off.
        item->setEnabled(!g_.Acq.AcqOn && !entry.empty());
    }
}

// The control window fits its new list of steps.
void frmMain::RebuildStepGrid() {
    if (!control_) return;
    control_->initGridControl();
    // It grows to a longer list, but keeps the size the operator gave it otherwise.
    controlWindow_->resize(controlWindow_->size().expandedTo(controlWindow_->sizeHint()));
}

// ---- child windows

void frmMain::ShowControlWindow() {
    // The window is built on the first call or after a close; otherwise the existing one is only
    // shown and activated.
    if (!control_) {
        control_ = new frmControl(job_.Steps(), g_);
        controlWindow_ = mdiArea_->addSubWindow(control_);
        controlWindow_->setObjectName("controlWindow");
        // The widget is deleted some time after its window closes, and CloseChildWindows clears
        // control_ at once. A new control window may therefore exist when this runs, hence the
        // comparison with the captured pointer.
        connect(control_, &QObject::destroyed, this, [this, closed = control_] {
            if (control_ != closed) return;  // a newer control window has taken its place
            control_ = nullptr;
            controlWindow_ = nullptr;
        });
        // The constructor has already filled the grid, but control_ was not set then. This second
        // run lets the labels and highlights the job sends through this window reach it.
        control_->initGridControl();
        controlWindow_->adjustSize();
        // Placed after adjustSize, so that the layout's rectangle has the last word.
        PlaceFrame(controlWindow_, ControlWindowRect(g_.Layout));
    }
    controlWindow_->show();
    mdiArea_->setActiveSubWindow(controlWindow_);
}

void frmMain::ShowSimulatorWindow() {
    // Without a simulator in the job there is nothing to show, and the dereference below relies on
    // this test.
    if (!job_.Simulator()) return;
    if (!simulator_) {
        simulator_ = new frmSimulator(*job_.Simulator(), g_);
        simulatorWindow_ = mdiArea_->addSubWindow(simulator_);
        simulatorWindow_->setObjectName("simulatorWindow");
        connect(simulator_, &QObject::destroyed, this, [this, closed = simulator_] {
            if (simulator_ != closed) return;
            simulator_ = nullptr;
            simulatorWindow_ = nullptr;
        });
    }
    simulatorWindow_->show();
    mdiArea_->setActiveSubWindow(simulatorWindow_);
}

void frmMain::SaveControlLocation() {
    // With the window closed nothing is written, so the place saved last stays in the layout.
    if (controlWindow_) job_.SaveControlWindowRect(TwipsRectOf(controlWindow_));
}

void frmMain::SaveFormLocations() {
    SaveControlLocation();
    for (frmDisplay* window : plotWindows_) window->SaveLocation();
    for (frmBWeights* window : balanceWindows_) window->SaveLocation();
    if (comments_) comments_->SaveLocation();
    if (picture_) picture_->SaveLocation();
    // Must follow the calls above, so that the saved layout holds the places they have just
    // recorded.
    job_.SaveLayout();
}

void frmMain::CloseChildWindows() {
    job_.SetShuttingDown(true);
    // A closed child deletes itself later; from now on it is no longer open.
    for (frmDisplay* window : std::exchange(plotWindows_, {})) window->parentWidget()->close();
    // The exchange empties the member list before the first close, so a handler that changes the
    // list cannot disturb this loop. parentWidget() is the MDI frame around the form.
    for (frmBWeights* window : std::exchange(balanceWindows_, {})) window->parentWidget()->close();
    // Closed while shutting down, they stay marked open in the layout.
    if (comments_) comments_->parentWidget()->close();
    if (picture_) picture_->parentWidget()->close();
    comments_ = nullptr;  // deleted later; a window reopened now is a new one
    picture_ = nullptr;
    if (controlWindow_) controlWindow_->close();
    // Cleared by hand, so that ShowControlWindow builds a new window even before the old one is
    // deleted.
    control_ = nullptr;
    controlWindow_ = nullptr;
    // The flag must be cleared again because the program may go on and open new windows, whose
    // closing then counts as the operator's own.
    job_.SetShuttingDown(false);
}

// ---- shut-down

// Acquisition must not run against closed windows: the job switches it off and waits for the
// analyzer's release before it saves.
void frmMain::closeEvent(QCloseEvent* event) {
    // Stopped first, so that no display tick runs while the job shuts down.
    Timer1_->stop();
    SaveControlLocation();
    for (frmDisplay* window : plotWindows_) window->SaveLocation();
    for (frmBWeights* window : balanceWindows_) window->SaveLocation();
    if (comments_) comments_->SaveLocation();
    if (picture_) picture_->SaveLocation();
    // The window places are handed over before this call because the job saves during it; places
    // recorded later would miss that save.
    job_.ShutDown();
    // Stopped only after ShutDown, when acquisition is already off and no further step is needed.
    cycleTimer_->stop();
    event->accept();
}

}  // namespace veltrim
