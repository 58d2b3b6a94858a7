// The main window's menu and toolbar commands: each turns the operator's choice into engine
// calls, in the order the program's commands follow.

#include <QApplication>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QToolButton>
#include <QWhatsThis>

#include "annotations/frm_comments.h"
#include "annotations/frm_mtg.h"
#include "annotations/machine_picture_commands.h"
#include "app/config_report.h"
#include "app/frm_about.h"
#include "app/frm_control.h"
#include "app/frm_main.h"
#include "app/help_window.h"
#include "app/main_toolbar.h"
#include "app/main_window_rules.h"
#include "app/text_viewer.h"
#include "balance/balance_report.h"
#include "config/frm_config.h"
#include "display/frm_display.h"
#include "toolkit/frm_toolkit.h"
#include "weights/frm_bweights.h"
#include "widgets/window_capture.h"

namespace veltrim {
namespace {

// Passed to ArrangeWindows as a plain int. kTileHorizontal stacks full-width rows and
// kTileVertical sets full-height columns side by side; the code there treats every value other
// than the first two as columns.
enum Arrangement { kCascade, kTileHorizontal, kTileVertical };

QString DefaultProjectDialog(QWidget* parent, bool createNew, const QString& folder) {
    const QString filter = "Veltrim Projects (*.vtm)";
    return createNew ? QFileDialog::getSaveFileName(parent, "New Veltrim File", folder, filter)
                     : QFileDialog::getOpenFileName(parent, "Open Veltrim File", folder, filter);
}

}  // namespace

// Needs the actions and the toolbar in place, since it connects to both. It also fills three of
// the dialog hooks, overwriting what they held, so a replacement has to be assigned after this
// call. Toolbar buttons are reached by position: moving a button means changing its number here
// and in the commands that colour it.
void frmMain::ConnectCommands() {
    projectDialog = [this](bool createNew, const QString& folder) {
        return DefaultProjectDialog(this, createNew, folder);
    };
    const MainActions& a = actions_;
    connect(a.fileNew, &QAction::triggered, this, [this] { ProjectCommand(true); });
    connect(a.fileOpen, &QAction::triggered, this, [this] { ProjectCommand(false); });
    connect(a.fileSave, &QAction::triggered, this, [this] { job_.Files().SaveProject(kAllParts); });
    connect(a.fileSnapshot, &QAction::triggered, this, &frmMain::SaveSnapshotCommand);
    connect(a.fileRunout, &QAction::triggered, this, [this] { job_.SaveRunoutReference(); });
    connect(a.filePrint, &QAction::triggered, this, &frmMain::PrintScreenCommand);
    for (int i = 0; i < kRecentProjects; ++i) {
        // The index is captured by value, because the loop variable is gone by the time an item is
        // chosen.
        connect(a.fileRecent[i], &QAction::triggered, this, [this, i] { OpenRecent(i); });
    }
    connect(a.fileExit, &QAction::triggered, this, [this] {
        if (g_.Acq.AcqOn) {
            messages_.Show("Turn off the Analyzer prior to exiting.");
            return;
        }
        // Going through close() lets closeEvent run, just as when the operator closes the window
        // by its frame.
        close();
    });

    pictureDialog = [this] { return ChooseMachinePictureFile(this, job_); };
    // The project path is read each time the dialog opens, so the suggestion follows a change of
    // project.
    coefficientsDialog = [this](bool save) {
        return ChooseCoefficientsFile(this, save, QString::fromStdString(g_.ProjectPath));
    };
    connect(a.windowShowComments, &QAction::triggered, this, &frmMain::ShowCommentsWindow);
    connect(toolbar_->Button(10), &QToolButton::clicked, this, &frmMain::ShowCommentsWindow);
    connect(a.windowShowGraphic, &QAction::triggered, this, &frmMain::ShowPictureWindow);
    connect(toolbar_->Button(11), &QToolButton::clicked, this, &frmMain::ShowPictureWindow);
    connect(a.editLoadGraphic, &QAction::triggered, this, &frmMain::LoadMachinePictureCommand);
    connect(a.editRemoveGraphic, &QAction::triggered, this, &frmMain::RemoveMachinePictureCommand);
    connect(a.windowAddPlot, &QAction::triggered, this, &frmMain::AddPlotWindow);
    connect(toolbar_->Button(12), &QToolButton::clicked, this, &frmMain::AddPlotWindow);
    connect(a.windowAddBalance, &QAction::triggered, this, &frmMain::AddBalanceWindow);
    // Unlike the menu item above, which adds another window, the button brings the first open one
    // forward and adds one only when there is none.
    connect(toolbar_->Button(7), &QToolButton::clicked, this, &frmMain::ShowBalanceWindow);
    connect(a.editTavrix, &QAction::triggered, this, &frmMain::ShowConfiguration);
    connect(a.editToolkit, &QAction::triggered, this, &frmMain::ShowToolkit);
    connect(toolbar_->Button(6), &QToolButton::clicked, this, &frmMain::ShowToolkit);
    connect(a.editCopyDisplay, &QAction::triggered, this, &frmMain::CopyDisplayCommand);

    connect(a.reportResults, &QAction::triggered, this, &frmMain::ResultsReportCommand);
    connect(a.reportConfiguration, &QAction::triggered, this, &frmMain::ConfigurationReportCommand);
    connect(a.reportPdf, &QAction::triggered, this, &frmMain::BalanceReportPdfCommand);
    connect(a.reportPrint, &QAction::triggered, this, &frmMain::PrintBalanceReportCommand);

    // F5 turns the switch as a click would. Acquisition follows the switch whatever turned it
    // (a click, Space, a screen reader's toggle), and the switch then shows what acquisition
    // did; a switch the program sets to show the state starts nothing.
    connect(a.acqStartStop, &QAction::triggered, this, [this] { toolbar_->Switch()->toggle(); });
    connect(toolbar_->Switch(), &QToolButton::toggled, this, [this](bool on) {
        // Both tests stop the switch from answering itself. Say acquisition is off and the
        // operator turns the switch on: on is true and AcqOn false, so the click goes through. If
        // the start fails, AcqOn stays false and SetSwitch(false) turns the switch back; that
        // second toggle finds the two equal, or the flag set, and ends here.
        if (showingSwitch_ || on == g_.Acq.AcqOn) return;
        CWButton1_Click();
        SetSwitch(g_.Acq.AcqOn);
    });
    connect(a.acqPauseContinue, &QAction::triggered, this, &frmMain::PauseContinue);
    connect(a.acqRecordToFile, &QAction::triggered, this, &frmMain::RecordToFileCommand);
    connect(toolbar_->Button(0), &QToolButton::clicked, this, &frmMain::PauseContinue);
    connect(toolbar_->Button(8), &QToolButton::clicked, this, &frmMain::SaveSnapshotCommand);
    connect(toolbar_->Button(9), &QToolButton::clicked, this,
            [this] { job_.SaveRunoutReference(); });
    connect(toolbar_->Button(15), &QToolButton::clicked, this, &frmMain::ApplyRunoutCommand);

    const std::pair<QAction*, ControlMenuItem> controlItems[] = {
        {a.controlClearAll, ControlMenuItem::ClearAll},
        {a.controlClearStep, ControlMenuItem::ClearStep},
        {a.controlSaveRun, ControlMenuItem::SaveRun},
        {a.controlNextStep, ControlMenuItem::NextStep},
        {a.controlSolution, ControlMenuItem::Solution}};
    for (const auto& [action, item] : controlItems) {
        connect(action, &QAction::triggered, this,
                [this, item = item] { job_.Steps().mnuControl_Click(item); });
    }

    connect(a.controlSaveCoefficients, &QAction::triggered, this,
            &frmMain::SaveInfluenceCoefficientsCommand);
    connect(a.controlOneShot, &QAction::triggered, this, &frmMain::OneShotSolutionCommand);
    connect(a.windowShowControl, &QAction::triggered, this, &frmMain::ShowControlWindow);
    connect(a.windowCascade, &QAction::triggered, this, [this] { ArrangeWindows(kCascade); });
    connect(a.windowTileHorizontal, &QAction::triggered, this,
            [this] { ArrangeWindows(kTileHorizontal); });
    connect(a.windowTileVertical, &QAction::triggered, this,
            [this] { ArrangeWindows(kTileVertical); });
    connect(a.simulatorRotor, &QAction::triggered, this, &frmMain::ShowSimulatorWindow);

    connect(a.helpContents, &QAction::triggered, this, [this] {
        // Each request makes a separate help window, which deletes itself on closing, so no
        // pointer to it is kept.
        auto* help = new HelpWindow(this);
        help->setAttribute(Qt::WA_DeleteOnClose);
        help->show();
    });
    connect(a.helpAbout, &QAction::triggered, this, &frmMain::ShowAbout);
    connect(a.helpWhatsThis, &QAction::triggered, this, [] { QWhatsThis::enterWhatsThisMode(); });
}

// New and Open: the project is saved and its windows closed before the dialog; a name without
// ".vtm" runs the whole command again.
void frmMain::ProjectCommand(bool createNew) {
    for (;;) {
        // The order matters: the windows' places can only be read while the windows are still
        // open, so this comes before CloseChildWindows. The project is saved in between, before
        // its windows go.
        SaveFormLocations();
        job_.Files().SaveProject(kAllParts);
        CloseChildWindows();
        // The windows are already closed at this point, so every way out that keeps the current
        // project has to reopen them.
        if (g_.Acq.AcqOn) {
            messages_.Show("Data Acquisition Must Be Turned Off Before Creating A Project.");
            ReopenWindows();  // the project stays open, and so do its windows
            return;
        }
        const QString folder = QFileInfo(QString::fromStdString(g_.ProjectPath)).absolutePath();
        const QString chosen = projectDialog(createNew, folder);
        if (chosen.isEmpty()) {
            ReopenWindows();  // the project stays, and so do its windows
            return;
        }
        // No path comes back when the extension is missing; the message below is shown and the
        // loop starts over with the saving and closing.
        const std::optional<std::string> path = ProjectPathFromChosenName(chosen.toStdString());
        if (path) {
            job_.OpenProject(*path, createNew);
            return;
        }
        messages_.Show("Project name must have '.vtm' extension.");
    }
}

// Follows the same order as ProjectCommand, with the menu item taking the place of the dialog.
void frmMain::OpenRecent(int index) {
    SaveFormLocations();
    job_.Files().SaveProject(kAllParts);
    CloseChildWindows();
    if (g_.Acq.AcqOn) {
        messages_.Show("Data Acquisition Must Be Turned Off Before Opening A Project.");
        ReopenWindows();
        return;
    }
    // The item's text is itself the project path and is passed on unchanged. Decorating the
    // caption, for instance with a leading number, would make that part of the path.
    const QString caption = actions_.fileRecent[index]->text();
    if (!caption.isEmpty()) job_.OpenProject(caption.toStdString(), false);
}

// Only plot windows take part in an arrangement: the others are hidden meanwhile.
void frmMain::ArrangeWindows(int arrangement) {
    // Remembers just the windows this call hides, so one that was hidden beforehand is not brought
    // up at the end.
    QList<QMdiSubWindow*> hidden;
    for (QMdiSubWindow* window : mdiArea_->subWindowList()) {
        if (window == controlWindow_ || window == simulatorWindow_ ||
            qobject_cast<frmBWeights*>(window->widget()) ||
            qobject_cast<frmComments*>(window->widget()) ||
            qobject_cast<frmMTG*>(window->widget())) {
            // Visibility has to be read before hide() changes it.
            if (window->isVisible()) hidden.append(window);
            window->hide();
        }
    }
    QList<QMdiSubWindow*> arranged;
    // A second pass, after the hiding, collects what is still visible; these are the windows that
    // share the area.
    for (QMdiSubWindow* window : mdiArea_->subWindowList()) {
        if (window->isVisible()) arranged.append(window);
    }
    if (arrangement == kCascade) {
        // Qt's cascade passes over hidden windows, so the ones put away above keep their places.
        mdiArea_->cascadeSubWindows();
    } else if (!arranged.isEmpty()) {
        const QSize area = mdiArea_->viewport()->size();
        const int n = int(arranged.size());
        for (int i = 0; i < n; ++i) {
            // Multiplying before dividing spreads the rounding over the windows. With a height of
            // 1000 and three windows the tops are 0, 333 and 666 and each is 333 high, which
            // leaves one pixel free at the bottom. Dividing by n is sound because an empty list
            // never gets here.
            arranged[i]->setGeometry(
                arrangement == kTileHorizontal
                    ? QRect(0, area.height() * i / n, area.width(), area.height() / n)
                    : QRect(area.width() * i / n, 0, area.width() / n, area.height()));
        }
    }
    for (QMdiSubWindow* window : hidden) window->show();
}

void frmMain::ShowToolkit() {
    if (!toolkit_) {
        toolkit_ = new frmToolkit(job_.ToolkitChoices(), messages_, this);
        toolkit_->setAttribute(Qt::WA_DeleteOnClose);
        // Closing deletes the dialog, and this clears the plain pointer with it. Without it the
        // next request would call into a deleted object.
        connect(toolkit_, &QObject::destroyed, this, [this] { toolkit_ = nullptr; });
    }
    // show() alone does not bring a dialog that is already open in front of others, so it is
    // raised and activated as well.
    toolkit_->show();
    toolkit_->raise();
    toolkit_->activateWindow();
}

void frmMain::ShowAbout() {
    // about_ is a QPointer, so a deleted window reads as null and is made again; no destroyed
    // handler is needed as for the toolkit.
    if (!about_) about_ = new frmAbout(messages_, this);
    about_->show();
    about_->raise();
    about_->activateWindow();
}

void frmMain::ShowConfiguration() {
    if (g_.Acq.AcqOn) return;  // the item is disabled then; a shortcut must not slip through
    // Called before the dialog is built on the job, and so also when the operator then cancels.
    job_.BeginConfiguration();
    frmConfig dialog(job_, this);
    dialog.OfferAnalyzers(job_.AnalyzerChosen());
    // Any saved configuration can rename channels or change their roles, so every open window
    // follows it; the step list starts again only when the stored runs no longer fit.
    if (dialog.exec() != QDialog::Accepted) return;
    // The analyzer is changed before the job announces the saved configuration, so whoever answers
    // that announcement already finds the new analyzer. An unchanged choice returns early in
    // ApplyAnalyzerChoice and leaves the simulator window open.
    if (dialog.ChosenAnalyzer()) ApplyAnalyzerChoice(*dialog.ChosenAnalyzer());
    // This is the job's method. The window's own method of the same name, below, is the listener
    // side and only rebuilds the step list.
    job_.ConfigurationSaved();
}

// Every window follows the saved configuration by itself; the step list is the main window's.
void frmMain::ConfigurationSaved() { RebuildStepGrid(); }

// ---- reports, snapshots, runout, capture

void frmMain::SaveSnapshotCommand() {
    // Yellow marks the save in progress. The save runs on this thread, so without processEvents
    // the colour would not be painted until it was over. That call also delivers other waiting
    // events, timers and clicks included, so values read before it may have changed after it.
    toolbar_->SetButtonColour(8, QColor(255, 255, 0));
    QApplication::processEvents();
    job_.SaveSnapshot();
    toolbar_->SetButtonColour(8, QColor(255, 255, 255));
    QApplication::processEvents();
}

void frmMain::ApplyRunoutCommand() {
    // The job holds the runout state and returns the new one; the button is coloured from that
    // answer, green for on and white for off, so it keeps no state of its own.
    const bool on = job_.ToggleRunout();
    toolbar_->SetButtonColour(15, on ? QColor(0, 255, 0) : QColor(255, 255, 255));
}

void frmMain::PrintScreenCommand() {
    // The image is taken before PrintScreen runs, so nothing that call puts on the screen can
    // appear in the picture.
    Picture1_ = GrabForegroundImage();
    PrintScreen(this, Picture1_);
}

// Grabs the same image as PrintScreenCommand and overwrites the same member, so Picture1_ holds
// whichever capture came last.
void frmMain::CopyDisplayCommand() {
    Picture1_ = GrabForegroundImage();
    CopyToClipboard(Picture1_);
}

void frmMain::ResultsReportCommand() {
    const std::string path = g_.ProjectPath + ".rpt";
    // The viewer is opened only after a successful write, so it is not sent to a file this command
    // failed to produce.
    if (WriteBalanceReport(job_.Files().Files(), path, g_, job_.Calcs(), job_.Time().Now()).Ok()) {
        ShowWrittenReport(path);
    }
}

void frmMain::ConfigurationReportCommand() {
    // The extension is added to the whole project path, which puts the report beside the project
    // under the same name. The results report does likewise with ".rpt", so the two do not
    // overwrite each other.
    const std::string path = g_.ProjectPath + ".cfg";
    const FsStatus status = WriteConfigReport(job_.Files().Files(), path, g_, job_.Time().Now());
    if (!status.Ok()) {
        messages_.Show("Save Data Error:  " + status.error + "\r\n(Unable to open text report?)");
        return;
    }
    ShowWrittenReport(path);
}

// The status bar names the file, so the operator knows where it went even when no viewer shows.
void frmMain::ShowWrittenReport(const std::string& path) {
    statusBar()->showMessage("Report written to " + QString::fromStdString(path));
    // launchViewer is handed over as it stands now, so a launcher assigned by a test is used here
    // too; this window is passed along as the parent.
    ShowTextReport(path, launchViewer, this);
}

}  // namespace veltrim
