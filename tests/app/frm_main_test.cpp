// The main window: start-up and captions, menus, the acquisition switch on the simulated analyzer,
// writing a run and stepping from the control window, and shut-down.

#include "app/frm_main.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include "app/main_toolbar.h"
#include "app/main_window_rig.h"
#include "core/record_codec.h"
#include "core/test_support.h"

using namespace veltrim;
using test::MainWindowRig;

// Drives a real main window, built by MainWindowRig, through widgets and actions looked up by
// object name. Results are read back from the shared globals in rig.g, the status text, the
// collected messages and the files in the rig's folder. Each slot builds its own rig, so no state
// passes from one test to the next. Acquisition goes on after a click returns, so steps that
// depend on its progress wait in RunUntil, and the tests that switch it on also bring it to rest
// before they end.
class FrmMainTest : public QObject {
    Q_OBJECT

  private slots:
    void startsOnAnEmptyFolderWithItsCaptionsAndControlWindow() {
        MainWindowRig rig;
        rig.window->StartUp();
        // The / binds tighter than the +, so the project path is put together first and then
        // appended to the caption. It stands there without its extension.
        QCOMPARE(rig.window->windowTitle(),
                 QString::fromStdString("Veltrim v.4.0.0   " + rig.folder / "VELTRIM"));
        QCOMPARE(rig.Status(), QString());
        QVERIFY(!rig.window->findChild<QLabel*>("lblDateTime")->text().isEmpty());
        QCOMPARE(rig.window->findChild<QLabel*>("lblAnalyzer")->text(),
                 QString("Simulated analyzer"));
        QVERIFY(rig.fs.Exists(rig.folder / "VELTRIM.vtm"));
        QVERIFY(rig.fs.Exists(rig.folder / "VELTRIM.ini"));
        auto* control = rig.window->findChild<QMdiSubWindow*>("controlWindow");
        // isHidden asks only about the child window itself. isVisible would also need its parents
        // on screen, and this test never calls show on the main window.
        QVERIFY(control && !control->isHidden());
        QCOMPARE(rig.window->findChild<QToolButton*>("CWButton1")->toolTip(),
                 QString("Acquisition ON/OFF"));
        QCOMPARE(rig.window->findChild<QToolButton*>("cmdTB_8")->toolTip(),
                 QString("Save Snapshot"));
        QVERIFY(rig.messages.texts.empty());
    }

    void menusCarryTheirCaptionsAndShortcuts() {
        MainWindowRig rig;
        // The captions keep their & marks because QAction::text returns them as set. An empty
        // third entry means the item has no shortcut.
        const std::vector<std::tuple<const char*, QString, QString>> items = {
            {"mnuFileNew", "&New Veltrim File...", "Ctrl+N"},
            {"mnuFileOpen", "&Open Veltrim File...", "Ctrl+O"},
            {"mnuFileSave", "&Save Veltrim File", "Ctrl+S"},
            {"mnuFilePrint", "&Print Screen...", "Ctrl+P"},
            {"mnuFileExit", "Exit", "Ctrl+Q"},
            {"mnuEditTavrix", "&Tavrix...", "Ctrl+Z"},
            {"mnuEditCopyDisplay", "Copy &Display Window", "Ctrl+C"},
            {"mnuAcqStartStop", "&Start / Stop Acquisition", "F5"},
            {"mnuControlSolution", "Calc Balance &Solution", "Ctrl+V"},
            {"mnuWindowTileVertical", "Tile &Vertical", ""},
            {"mnuHelpWhatsThis", "&What's This Help", ""}};
        for (const auto& [name, caption, shortcut] : items) {
            auto* action = rig.window->findChild<QAction*>(name);
            // findChild gives null for a name it does not find, so this check has to come before
            // the action is used. Its message names the failing row.
            QVERIFY2(action, name);
            QCOMPARE(action->text(), caption);
            QCOMPARE(action->shortcut().toString(), shortcut);
        }
        QStringList menus;
        for (QAction* menu : rig.window->menuBar()->actions()) menus << menu->text();
        QCOMPARE(menus, QStringList({"&File", "&Edit", "&Report", "&Acquisition", "&Control",
                                     "&Window", "Simulator", "&Help"}));
        // The File menu's items in their index order, separators included.
        auto* file = rig.window->findChild<QMenu*>("mnuFile");
        // actions() counts separators and invisible items too, so indices run from 0 to 16
        // whatever is showing, and a new item shifts the ones after it.
        QCOMPARE(file->actions().size(), 17);
        QCOMPARE(file->actions().at(3)->text(), QString("&Save Veltrim File"));
        QCOMPARE(file->actions().at(16)->text(), QString("Exit"));
    }

    void theSwitchRunsAcquisitionAndTheControlWindowWritesAndSteps() {
        MainWindowRig rig;
        rig.window->StartUp();
        rig.window->findChild<QToolButton*>("CWButton1")->click();
        QVERIFY(rig.g.Acq.AcqOn);
        QVERIFY(!rig.window->findChild<QAction*>("mnuFileNew")->isEnabled());
        // The status shows one text at a time, so the waits follow the order in which the texts
        // appear: first the analyzer's answer, then the finished average.
        QVERIFY(rig.RunUntil([&] { return rig.Status() == "Acquisition OK"; }));
        QVERIFY(rig.RunUntil([&] { return rig.Status() == "Average  1 /  1"; }));
        // The reading is in the run log in memory before anything is written. The same entry is
        // looked up again below in the file.
        QVERIFY(rig.g.Log.Runs[0].Amp1x[1] > 0);

        // Write the initial run and go on to the first plane's trial weights.
        auto* write = rig.window->findChild<QToolButton*>("cmdTB_3");
        // click() does nothing on a disabled button, so the test has to wait until writing is
        // allowed.
        QVERIFY(rig.RunUntil([&] { return write->isEnabled(); }));
        write->click();
        QVERIFY(!rig.g.Acq.AcqRunning);  // writing pauses processing
        rig.window->findChild<QToolButton*>("cmdTB_4")->click();
        QCOMPARE(rig.g.CurrentStep, int16_t(2));
        RunLog stored;
        const std::vector<uint8_t> bytes = test::ReadBytes(rig.folder / "VELTRIM.vtm");
        // The run log starts 8192 bytes into the project file, behind the setup that the closing
        // test decodes from byte 0. The decoder returns an error text, so an empty string means
        // success.
        QCOMPARE(DecodeRunLog(std::span<const uint8_t>(bytes).subspan(8192), stored),
                 std::string());
        QVERIFY(stored.Runs[0].Amp1x[1] > 0);
        auto* grid = rig.window->findChild<QTableWidget*>("gridControl");
        QCOMPARE(grid->item(1, 0)->text(), QString(" 1*"));

        rig.window->findChild<QToolButton*>("CWButton1")->click();
        // The cycle can still be busy when the click returns, so the final status and the New item
        // are checked only after it has come to rest.
        QVERIFY(rig.RunUntil([&] { return !rig.window->Cycle().Busy(); }));
        QCOMPARE(rig.Status(), QString("Analyzer Off"));
        QVERIFY(rig.window->findChild<QAction*>("mnuFileNew")->isEnabled());
    }

    // A screen reader toggles the switch rather than clicking it; acquisition follows whatever
    // turned the switch, and the switch shows the state acquisition is in.
    void theSwitchFollowsItsAccessibleToggleAndF5() {
        MainWindowRig rig;
        rig.window->StartUp();
        auto* button = rig.window->findChild<QToolButton*>("CWButton1");
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        QVERIFY(accessible && accessible->actionInterface());
        // Qt offers the toggle action on checkable buttons, so this fails if the switch ever
        // becomes a plain push button.
        QVERIFY(accessible->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::toggleAction()));
        // Qt carries this action out with toggle(), which emits toggled but not clicked. A handler
        // connected to clicked alone would leave acquisition off here.
        accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(rig.g.Acq.AcqOn);
        QVERIFY(button->isChecked());
        QVERIFY(rig.RunUntil([&] { return rig.Status() == "Acquisition OK"; }));
        accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(!rig.g.Acq.AcqOn);
        QVERIFY(!button->isChecked());
        // The cycle must be idle before the next start, so that the menu item begins a fresh
        // acquisition and does not meet the end of the old one.
        QVERIFY(rig.RunUntil([&] { return !rig.window->Cycle().Busy(); }));

        // trigger() runs the action without a key press. That F5 belongs to this item is checked
        // in the menu test.
        rig.window->findChild<QAction*>("mnuAcqStartStop")->trigger();  // F5
        QVERIFY(rig.g.Acq.AcqOn);
        QVERIFY(button->isChecked());
        // Started from the menu and stopped with the button: both routes have to work on the same
        // state, or this click would turn the switch the wrong way.
        button->click();
        QVERIFY(!rig.g.Acq.AcqOn);
        QVERIFY(!button->isChecked());
        QVERIFY(rig.RunUntil([&] { return !rig.window->Cycle().Busy(); }));
    }

    // The control window stays above the other windows: a balance weights window that would
    // open under it, its dial hidden, opens beside it instead.
    void aBalanceWeightsWindowOpensClearOfTheControlWindow() {
        MainWindowRig rig;
        rig.window->show();
        rig.window->StartUp();
        rig.window->resize(1500, 900);
        QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
        auto* control = rig.window->findChild<QMdiSubWindow*>("controlWindow");
        auto* first = rig.window->findChild<QMdiSubWindow*>("balanceWindow_1");
        QVERIFY(control && first);
        // The second window opens where the first one did; the control window is put over the
        // right half of that place, where the dial is.
        control->move(first->geometry().center().x(), first->y() + 30);
        // Makes sure the place really is covered. Without an overlap the check on the second
        // window could pass with no avoiding done.
        QVERIFY(control->geometry().intersects(first->geometry()));
        rig.window->findChild<QAction*>("mnuWindowAddBalance")->trigger();
        auto* second = rig.window->findChild<QMdiSubWindow*>("balanceWindow_2");
        QVERIFY(second);
        QVERIFY(!second->geometry().intersects(control->geometry()));
        // Same top and same size: the window may only have moved sideways, not shrunk or slid down
        // to get clear.
        QCOMPARE(second->y(), first->y());
        QCOMPARE(second->size(), first->size());
    }

    // The control window opens again where the operator left it, as every child window does.
    void theControlWindowReopensWhereItWasLeft() {
        MainWindowRig rig;
        rig.window->show();
        rig.window->resize(1200, 800);
        rig.window->StartUp();
        auto* control = rig.window->findChild<QMdiSubWindow*>("controlWindow");
        // The size changes along with the position, 150 wider and 20 taller, so a window that came
        // back at the right place in its default size would still fail.
        const QRect left(620, 40, control->width() + 150, control->height() + 20);
        control->setGeometry(left);
        rig.window->close();

        // A second main window on the same folder stands for the next program start. It is shown,
        // sized and started in the same order as the first, which leaves the stored layout to
        // account for the geometry.
        frmMain again(rig.folder.Path(), rig.fs, rig.messages, rig.clock, AnalyzerSetup{},
                      rig.simulationClock);
        again.show();
        again.resize(1200, 800);
        again.StartUp();
        QCOMPARE(again.findChild<QMdiSubWindow*>("controlWindow")->geometry(), left);
    }

    void closingSavesProjectLayoutAndSettingsEvenWhileAcquiring() {
        MainWindowRig rig;
        rig.window->StartUp();
        // Changed in memory only, with no save command after it, so closing is what has to bring
        // it to the file.
        rig.g.Setup.Channels.ChannelName[1].Assign("Changed");
        rig.window->findChild<QToolButton*>("CWButton1")->click();
        QVERIFY(rig.RunUntil([&] { return rig.Status() == "Acquisition OK"; }));
        rig.window->close();
        // There is no RunUntil here: the cycle must already be at rest when close() returns.
        QVERIFY(!rig.window->Cycle().Busy());
        QCOMPARE(rig.g.ShuttingDown, kTrue);
        QVERIFY(rig.fs.Exists(rig.folder / "VELTRIM.vtmp"));
        QVERIFY(rig.fs.Exists(rig.folder / "VELTRIM.ini"));
        ProjectSetup stored;
        // Start-up creates VELTRIM.vtm anyway, so its presence would prove nothing about closing.
        // The changed channel name read back from it does.
        QCOMPARE(DecodeProjectSetup(test::ReadBytes(rig.folder / "VELTRIM.vtm"), stored),
                 std::string());
        QCOMPARE(stored.Channels.ChannelName[1].Trimmed(), std::string("Changed"));
    }

    void theToolkitOpensOnceAndComesToTheFront() {
        MainWindowRig rig;
        rig.window->StartUp();
        auto* toolkitItem = rig.window->findChild<QAction*>("mnuEditToolkit");
        QVERIFY(toolkitItem->isEnabled());
        toolkitItem->trigger();
        toolkitItem->trigger();
        // The toolbar button is a second way to the toolkit and must find the dialog that the menu
        // item opened.
        rig.window->findChild<QToolButton*>("cmdTB_6")->click();
        int dialogs = 0;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            // Only visible windows count, since a closed dialog may still exist as a hidden
            // top-level widget.
            if (top->windowTitle() == "Balance Toolkit" && top->isVisible()) ++dialogs;
        }
        QCOMPARE(dialogs, 1);
    }

    void aProjectNameWithoutVtmIsRefusedAndTheDialogReopens() {
        MainWindowRig rig;
        rig.window->StartUp();
        // The first answer is refused for its extension. The second is accepted although VTM is in
        // capitals, and the project path then ends in "pump" without it.
        QStringList answers = {QString::fromStdString(rig.folder / "pump.txt"),
                               QString::fromStdString(rig.folder / "pump.VTM")};
        int asked = 0;
        // Takes the place of the file dialog. value() returns an empty string past the end of the
        // list, so a third question would not crash but would show up in the count below.
        rig.window->projectDialog = [&](bool createNew, const QString&) {
            Q_ASSERT(createNew);
            return answers.value(asked++);
        };
        rig.window->findChild<QAction*>("mnuFileNew")->trigger();
        QCOMPARE(asked, 2);
        QCOMPARE(rig.messages.texts,
                 std::vector<std::string>{"Project name must have '.vtm' extension."});
        QCOMPARE(rig.g.ProjectPath, rig.folder / "pump");
        QVERIFY(rig.fs.Exists(rig.folder / "pump.vtm"));
        QVERIFY(rig.window->windowTitle().endsWith("pump"));
        // The project just opened takes the first place in the list, which moves the previous one
        // to the second.
        auto* recent = rig.window->findChild<QAction*>("mnuFileRecent_2");
        QCOMPARE(recent->text(), QString::fromStdString(rig.folder / "VELTRIM"));
        QVERIFY(recent->isVisible());
    }

    // Five starts on the same project, then another project and back: the File menu and the
    // settings file list each project once, the latest first.
    void theRecentFilesListEachProjectOnce() {
        MainWindowRig rig;
        rig.window->StartUp();
        rig.window->close();
        // The rig's window was start 1, so this loop adds starts 2 to 5. Each window is closed
        // before the next one opens and reads the stored list.
        for (int start = 2; start <= 5; ++start) {
            frmMain again(rig.folder.Path(), rig.fs, rig.messages, rig.clock, AnalyzerSetup{},
                          rig.simulationClock);
            again.StartUp();
            again.close();
        }
        frmMain last(rig.folder.Path(), rig.fs, rig.messages, rig.clock, AnalyzerSetup{},
                     rig.simulationClock);
        last.StartUp();
        const std::string project = rig.folder / "VELTRIM", pump = rig.folder / "pump";
        last.projectDialog = [&](bool, const QString&) {
            return QString::fromStdString(pump + ".vtm");
        };
        last.findChild<QAction*>("mnuFileNew")->trigger();
        QCOMPARE(last.findChild<QAction*>("mnuFileRecent_2")->text(),
                 QString::fromStdString(project));
        // Creating pump made the list pump, VELTRIM. Going back through the second entry must move
        // VELTRIM to the front, giving VELTRIM, pump, and not add it a third time.
        last.findChild<QAction*>("mnuFileRecent_2")->trigger();
        QCOMPARE(last.Job().Globals().ProjectPath, project);

        QStringList shown;
        for (int i = 1; i <= kRecentProjects; ++i) {
            auto* item = last.findChild<QAction*>(QString("mnuFileRecent_%1").arg(i));
            if (item->isVisible()) shown << item->text();
        }
        QCOMPARE(shown,
                 QStringList({QString::fromStdString(project), QString::fromStdString(pump)}));
        AppSettings stored;
        // Read while the window is still open, so the list has to be stored when the project
        // changes and not just on closing.
        QCOMPARE(DecodeAppSettings(test::ReadBytes(rig.folder / "VELTRIM.ini"), stored),
                 std::string());
        // Unused places are blank and trim to empty strings. This list needs one entry for each
        // index below kRecentProjects; the menu items count the same places from 1.
        const std::vector<std::string> expected = {project, pump, "", "", ""};
        for (int i = 0; i < kRecentProjects; ++i) {
            QCOMPARE(stored.RecentProjects[i].Trimmed(), expected[std::size_t(i)]);
        }
        last.close();
    }
};

// The test class is declared in a .cpp file, so the moc output has to be included after it for its
// slots to be found and run.
QTEST_MAIN(FrmMainTest)
#include "frm_main_test.moc"
