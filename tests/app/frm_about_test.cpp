// The about box: opened from the Help menu, its texts, OK, and the system-information tool found
// on the PATH or reported missing.

#include "app/frm_about.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "app/main_window_rig.h"

using namespace veltrim;
using test::MainWindowRig;

namespace {

// An executable file named `name` in `folder`.
void WriteProgram(const QString& folder, const QString& name) {
    QFile file(folder + "/" + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    // The tool search takes only executable files, so without the execute permission this file
    // would be passed over.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

class FrmAboutTest : public QObject {
    Q_OBJECT

  private slots:
    void TheHelpMenuShowsItWithoutBlocking() {
        MainWindowRig rig;
        rig.window->show();
        // The call returns with the box still open. A box that ran its own event loop here would
        // hold the test until someone closed it.
        rig.window->findChild<QAction*>("mnuHelpAbout")->trigger();
        auto* about = rig.window->findChild<frmAbout*>("frmAbout");
        QVERIFY(about);
        QVERIFY(about->isVisible());
        QVERIFY(!about->isModal());
        QCOMPARE(about->windowTitle(), QString("About Veltrim"));
        const QString title = about->findChild<QLabel*>("lblTitle")->text();
        QVERIFY(title.startsWith("Veltrim\nVersion  4. 0. 0\n"));
        QVERIFY(!about->findChild<QLabel*>("lblDisclaimer")->text().isEmpty());
        auto* ok = about->findChild<QPushButton*>("cmdOK");
        QVERIFY(ok->isDefault());
        QTest::mouseClick(ok, Qt::LeftButton);
        // The box is read again after OK, so the click may hide it but must not delete it on the
        // spot.
        QVERIFY(!about->isVisible());
    }

    void SystemInfoStartsTheFirstToolFoundOrSaysItIsUnavailable() {
        test::RecordingMessages messages;
        frmAbout about(messages);
        QStringList started;
        // Stands in for the real launch, so no program runs on the test machine. The return value
        // says whether the start succeeded.
        about.startProgram = [&](const QString& program) {
            started << program;
            return true;
        };
        QTemporaryDir first, second;
        // Both tools lie in the same folder and hardinfo is written last, yet it is the one
        // expected: the order of the tool list decides, not the order of creation.
        WriteProgram(second.path(), "kinfocenter");
        WriteProgram(second.path(), "hardinfo");
        QFile plain(first.path() + "/hardinfo2");  // not executable: passed over
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();

        // Replaces the search path, so the result does not depend on what is installed on the
        // machine.
        about.searchPath = first.path() + ":" + second.path();
        about.findChild<QPushButton*>("cmdSysInfo")->click();
        QCOMPARE(started, QStringList{second.path() + "/hardinfo"});
        QVERIFY(messages.texts.empty());

        // The only file in this folder is not executable, so the search finds nothing and the
        // message appears.
        about.searchPath = first.path();
        about.findChild<QPushButton*>("cmdSysInfo")->click();
        QCOMPARE(messages.texts,
                 std::vector<std::string>{"System Information Is Unavailable At This Time"});

        // A tool that is there but does not start is reported the same way.
        about.searchPath = second.path();
        about.startProgram = [](const QString&) { return false; };
        about.findChild<QPushButton*>("cmdSysInfo")->click();
        // The messages add up over the test: one from the empty search and one from the failed
        // start.
        QCOMPARE(messages.texts.size(), std::size_t(2));
    }
};

}  // namespace

QTEST_MAIN(FrmAboutTest)
#include "frm_about_test.moc"
