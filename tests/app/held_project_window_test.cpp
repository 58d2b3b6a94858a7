// The program and a project open in two places: the program holds the project it has open, so a
// command-line writer is turned away; a second program opens a held project read-only, works on
// it and saves nothing, or does not open it at all.

#include <unistd.h>

#include <QAction>
#include <QToolButton>
#include <QtTest>

#include "app/main_window_rig.h"
#include "cli/cli_call.h"
#include "core/holder_process.h"
#include "core/record_codec.h"

using namespace veltrim;
using test::MainWindowRig;

namespace {

// Looks for a part of a message, since the full texts also carry details the tests do not spell
// out. With no messages the answer is false.
bool Contains(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& text : texts) {
        if (text.find(part) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

class HeldProjectWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void theOpenProjectTurnsAwayACommandLineWriter() {
        MainWindowRig rig;
        rig.window->StartUp();
        const std::string project = rig.folder / "VELTRIM", blocks = rig.folder / "b.bin";
        // Reading the project works while the program has it open.
        QCOMPARE(test::Call([&](cli::Commands& c) {
                     // This also produces the block file that both Process calls below take as
                     // input.
                     return c.SimulateBlocks(project, blocks, 1, "", 7);
                 }).status,
                 0);
        // Taken after the successful read and before the refused write, so a difference can only
        // come from the latter.
        const std::vector<uint8_t> before = test::ReadBytes(project + ".vtm");

        const test::Outcome outcome = test::Call(
            [&](cli::Commands& c) { return c.Process(project, blocks, 1, true, false); });
        QCOMPARE(outcome.status, 1);
        // The window and the command run inside this test process, so the holder named is the
        // test's own process id. The text after "on" is left open.
        const std::string named = "The project " + project + ".vtm is open in Veltrim (process " +
                                  std::to_string(::getpid()) + " on ";
        // rfind() with position 0 matches only at the very start, so this is a "starts with"
        // check.
        QVERIFY2(outcome.err.rfind(named, 0) == 0, outcome.err.c_str());
        QVERIFY(test::ReadBytes(project + ".vtm") == before);

        // Closed, the program lets go of it.
        rig.window->close();
        // The same call with the same arguments now succeeds, so the open window was the only
        // reason for the refusal.
        QCOMPARE(test::Call([&](cli::Commands& c) {
                     return c.Process(project, blocks, 1, true, false);
                 }).status,
                 0);
    }

    void aSecondProgramWorksOnAHeldProjectReadOnly() {
        MainWindowRig rig;
        const std::string project = rig.folder / "VELTRIM";
        QCOMPARE(test::Call([&](cli::Commands& c) { return c.New(project); }).status, 0);
        test::HolderProcess first(project + ".vtm", kProgramHolder);
        QVERIFY(first.Holding());
        const std::vector<uint8_t> before = test::ReadBytes(project + ".vtm");

        test::RecordingConfirmation readOnly(true);
        rig.window->Job().SetConfirmation(readOnly);
        rig.window->StartUp();
        QCOMPARE(readOnly.questions.size(), std::size_t(1));
        QVERIFY(readOnly.questions[0].find("is open in Veltrim (process " +
                                           std::to_string(first.Pid())) != std::string::npos);
        QCOMPARE(rig.window->windowTitle(),
                 QString::fromStdString("Veltrim v.4.0.0   " + project + " (read-only)"));
        QVERIFY(rig.window->Job().ReadOnly());

        rig.window->findChild<QAction*>("mnuFileSave")->trigger();
        QVERIFY(Contains(rig.messages.texts, "The project was opened read-only: Veltrim"));

        // Acquisition works; the written run stays in memory and the project as it was.
        rig.messages.texts.clear();
        rig.window->findChild<QToolButton*>("CWButton1")->click();
        QVERIFY(rig.RunUntil([&] { return rig.Status() == "Average  1 /  1"; }));
        auto* write = rig.window->findChild<QToolButton*>("cmdTB_3");
        QVERIFY(rig.RunUntil([&] { return write->isEnabled(); }));
        write->click();
        QVERIFY(Contains(rig.messages.texts, "Unable to save " + project + ".vtm."));
        QVERIFY(rig.g.Log.Runs[0].Amp1x[1] > 0);
        rig.window->findChild<QToolButton*>("CWButton1")->click();
        QVERIFY(rig.RunUntil([&] { return !rig.window->Cycle().Busy(); }));

        // Quitting, after the first program has gone, tries no save and names no holder.
        first.Kill();
        rig.messages.texts.clear();
        rig.window->close();
        QVERIFY(rig.messages.texts.empty());
        QVERIFY(test::ReadBytes(project + ".vtm") == before);
        QVERIFY(!rig.fs.Exists(project + ".vtmp"));
    }

    // The program that holds the project keeps its recent list: a second program that opens the
    // project read-only, and closes again, leaves the settings file as it found it.
    void aReadOnlySecondProgramSavesNoSettings() {
        MainWindowRig rig;
        const std::string project = rig.folder / "VELTRIM";
        QCOMPARE(test::Call([&](cli::Commands& c) { return c.New(project); }).status, 0);
        AppSettings first;
        first.Stamp = {4, 0, 0, 45000.25};
        first.RecentProjects[0].Assign(project);
        first.RecentProjects[1].Assign(rig.folder / "pump");
        test::WriteBytes(rig.folder / "VELTRIM.ini", EncodeAppSettings(first));
        const std::vector<uint8_t> before = test::ReadBytes(rig.folder / "VELTRIM.ini");
        test::HolderProcess holder(project + ".vtm", kProgramHolder);
        QVERIFY(holder.Holding());

        test::RecordingConfirmation readOnly(true);
        rig.window->Job().SetConfirmation(readOnly);
        rig.window->StartUp();
        QVERIFY(rig.window->Job().ReadOnly());
        QCOMPARE(rig.window->findChild<QAction*>("mnuFileRecent_1")->text(),
                 QString::fromStdString(project));
        QVERIFY(test::ReadBytes(rig.folder / "VELTRIM.ini") == before);
        rig.window->close();
        QVERIFY(test::ReadBytes(rig.folder / "VELTRIM.ini") == before);
    }

    void notOpeningAHeldProjectKeepsTheOneOpen() {
        MainWindowRig rig;
        rig.window->StartUp();
        const std::string other = rig.folder / "other";
        // The window has its own project open by now, so creating and holding another one in the
        // same folder does not conflict with it.
        QCOMPARE(test::Call([&](cli::Commands& c) { return c.New(other); }).status, 0);
        test::HolderProcess first(other + ".vtm", kProgramHolder);
        QVERIFY(first.Holding());
        const std::vector<uint8_t> before = test::ReadBytes(other + ".vtm");

        // Answers no, which means the held project is not opened at all, not even read-only.
        test::RecordingConfirmation notAtAll(false);
        rig.window->Job().SetConfirmation(notAtAll);
        rig.window->projectDialog = [&](bool, const QString&) {
            return QString::fromStdString(other + ".vtm");
        };
        rig.window->findChild<QAction*>("mnuFileOpen")->trigger();
        QCOMPARE(notAtAll.questions.size(), std::size_t(1));
        // The path, the title and the write access must all still belong to the first project, so
        // the question has to be settled before anything of the open project is given up.
        QCOMPARE(rig.g.ProjectPath, rig.folder / "VELTRIM");
        QCOMPARE(rig.window->windowTitle(),
                 QString::fromStdString("Veltrim v.4.0.0   " + rig.folder / "VELTRIM"));
        QVERIFY(!rig.window->Job().ReadOnly());
        QVERIFY(test::ReadBytes(other + ".vtm") == before);
    }
};

QTEST_MAIN(HeldProjectWindowTest)
#include "held_project_window_test.moc"
