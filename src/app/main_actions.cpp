/*
 * Builds the whole menu bar in one pass and returns pointers to its items. Nothing is connected
 * here: the items do nothing until the caller attaches handlers through the returned MainActions.
 * The menu bar owns the menus and the menus own their items, so the struct holds plain pointers
 * that are valid as long as the window's menu bar is. The order of the calls is the order on
 * screen, so moving a line moves the item.
 */
#include "app/main_actions.h"

#include <QMainWindow>
#include <QMenuBar>

namespace veltrim {
namespace {

// The ampersand in a caption marks the key that picks the item while its menu is open, and is
// separate from the shortcut, which works with the menu closed. Left out, the shortcut is empty
// and none is set.
QAction* Item(QMenu* menu, const char* name, const QString& caption,
              const QKeySequence& shortcut = {}) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    return action;
}

QMenu* Menu(QMainWindow& window, const char* name, const QString& caption) {
    // menuBar() creates the bar on its first call, so the window needs no menu bar beforehand.
    QMenu* menu = window.menuBar()->addMenu(caption);
    menu->setObjectName(name);
    return menu;
}

}  // namespace

MainActions BuildMainMenus(QMainWindow& window, bool simulator) {
    // The empty braces make all pointers null, so an item that is not filled in below is null
    // rather than undefined.
    MainActions a{};
    QMenu* file = Menu(window, "mnuFile", "&File");
    a.fileNew = Item(file, "mnuFileNew", "&New Veltrim File...", QKeySequence("Ctrl+N"));
    a.fileOpen = Item(file, "mnuFileOpen", "&Open Veltrim File...", QKeySequence("Ctrl+O"));
    file->addSeparator();
    a.fileSave = Item(file, "mnuFileSave", "&Save Veltrim File", QKeySequence("Ctrl+S"));
    file->addSeparator();
    a.fileSnapshot = Item(file, "mnuFileSnapshot", "Save S&napshot");
    a.fileRunout = Item(file, "mnuFileRunout", "Save Runou&t");
    file->addSeparator();
    a.filePrint = Item(file, "mnuFilePrint", "&Print Screen...", QKeySequence("Ctrl+P"));
    file->addSeparator();
    // Makes five empty, hidden places for recent files, so that a caption can be filled in later
    // without disturbing the menu order. Object names count from 1: fileRecent[0] is
    // mnuFileRecent_1. While all five are hidden, the separators around them collapse into one.
    for (int i = 0; i < 5; ++i) {
        a.fileRecent[i] = Item(file, "", "");
        a.fileRecent[i]->setObjectName(QString("mnuFileRecent_%1").arg(i + 1));
        a.fileRecent[i]->setVisible(false);
    }
    file->addSeparator();
    a.fileExit = Item(file, "mnuFileExit", "Exit", QKeySequence("Ctrl+Q"));

    QMenu* edit = Menu(window, "mnuEdit", "&Edit");
    // Ctrl+Z, Ctrl+C and Ctrl+V carry program commands in these menus, not undo, copy and paste.
    // An editable text field that has the focus still claims them for itself.
    a.editTavrix = Item(edit, "mnuEditTavrix", "&Tavrix...", QKeySequence("Ctrl+Z"));
    edit->addSeparator();
    a.editLoadGraphic = Item(edit, "mnuEditLoadGraphic", "&Load Machine Graphic");
    a.editRemoveGraphic = Item(edit, "mnuEditRemoveGraphic", "&Remove Machine Graphic");
    edit->addSeparator();
    a.editToolkit = Item(edit, "mnuEditToolkit", "&Toolkit...");
    edit->addSeparator();
    a.editCopyDisplay =
        Item(edit, "mnuEditCopyDisplay", "Copy &Display Window", QKeySequence("Ctrl+C"));

    QMenu* report = Menu(window, "mnuReport", "&Report");
    a.reportResults = Item(report, "mnuReportResults", "Balance &Results");
    a.reportConfiguration = Item(report, "mnuReportConfiguration", "Balance &Configuration");
    report->addSeparator();
    a.reportPdf = Item(report, "mnuReportPdf", "Balance Report (&PDF)...");
    a.reportPrint = Item(report, "mnuReportPrint", "Pr&int Balance Report...");

    QMenu* acquisition = Menu(window, "mnuAcquisition", "&Acquisition");
    // One item serves both directions, so its handler has to find out whether acquisition is
    // running.
    a.acqStartStop =
        Item(acquisition, "mnuAcqStartStop", "&Start / Stop Acquisition", QKeySequence("F5"));
    acquisition->addSeparator();
    a.acqPauseContinue = Item(acquisition, "mnuAcqPauseContinue", "&Pause / Continue ACQ");
    a.acqRecordToFile = Item(acquisition, "mnuAcqRecordToFile", "Record to &File...");
    // Choosing the item flips its check mark before the handler runs. A handler that does not
    // start or stop the recording after all has to set the mark back.
    a.acqRecordToFile->setCheckable(true);

    QMenu* control = Menu(window, "mnuControl", "&Control");
    a.controlClearAll = Item(control, "mnuControlClearAll", "Clear &ALL Balance Data");
    a.controlClearStep = Item(control, "mnuControlClearStep", "&Clear Current Step");
    a.controlSaveRun = Item(control, "mnuControlSaveRun", "&Save Current Run");
    a.controlNextStep = Item(control, "mnuControlNextStep", "Begin &Next Step");
    a.controlSolution =
        Item(control, "mnuControlSolution", "Calc Balance &Solution", QKeySequence("Ctrl+V"));
    control->addSeparator();
    a.controlSaveCoefficients =
        Item(control, "mnuControlSaveCoefficients", "Save &Influence Coefficients...");
    a.controlOneShot = Item(control, "mnuControlOneShot", "&One-Shot Solution...");

    QMenu* windows = Menu(window, "mnuWindow", "&Window");
    a.windowAddPlot = Item(windows, "mnuWindowAddPlot", "Add &Vib Plot Window");
    a.windowAddBalance = Item(windows, "mnuWindowAddBalance", "Add &Bal Weights Window");
    windows->addSeparator();
    a.windowShowControl = Item(windows, "mnuWindowShowControl", "Show Control Window");
    a.windowShowGraphic = Item(windows, "mnuWindowShowGraphic", "Show Machine Graphic");
    a.windowShowComments = Item(windows, "mnuWindowShowComments", "Show Comments");
    windows->addSeparator();
    a.windowCascade = Item(windows, "mnuWindowCascade", "&Cascade");
    a.windowTileHorizontal = Item(windows, "mnuWindowTileHorizontal", "Tile &Horizontal");
    a.windowTileVertical = Item(windows, "mnuWindowTileVertical", "Tile &Vertical");

    a.simulatorMenu = Menu(window, "mnuSimulator", "Simulator");
    a.simulatorRotor = Item(a.simulatorMenu, "mnuSimulatorRotor", "Simulated Rotor");
    // The menu and its item are built in either case, so both pointers can be used without a null
    // test. Visibility goes through the menu's action, which is its entry in the bar; showing or
    // hiding the QMenu itself would act on the popup.
    a.simulatorMenu->menuAction()->setVisible(simulator);

    QMenu* help = Menu(window, "mnuHelp", "&Help");
    a.helpContents = Item(help, "mnuHelpContents", "&Veltrim Help");
    a.helpWhatsThis = Item(help, "mnuHelpWhatsThis", "&What's This Help");
    a.helpAbout = Item(help, "mnuHelpAbout", "&About Veltrim");
    return a;
}

}  // namespace veltrim
