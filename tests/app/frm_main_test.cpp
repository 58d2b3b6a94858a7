// The main window's start-up and shut-down.

#include "app/frm_main.h"

#include <QLabel>
#include <QtTest>

#include "core/record_codec.h"
#include "core/test_support.h"

using namespace veltrim;

class FrmMainTest : public QObject {
    Q_OBJECT

  private slots:
    void startsOnAnEmptyFolderAndSavesOnClosing() {
        test::ScratchFolder folder;
        test::RecordingMessages messages;
        test::FixedClock clock;
        PosixFileSystem fs;
        GlobalValues g;
        g.DataFolder = folder.Path();
        {
            frmMain window(g, fs, messages, clock, "Simulated analyzer");
            window.StartUp();
            QCOMPARE(window.windowTitle(),
                     QString::fromStdString("Veltrim v.4.0.0   " + folder / "VELTRIM"));
            auto* status = window.findChild<QLabel*>("lblStatus");
            QVERIFY(status);
            QCOMPARE(status->text(), QString());
            QVERIFY(!window.findChild<QLabel*>("lblDateTime")->text().isEmpty());
            QVERIFY(fs.Exists(folder / "VELTRIM.vtm"));
            QVERIFY(fs.Exists(folder / "VELTRIM.ini"));
            QVERIFY(!fs.Exists(folder / "VELTRIM.vtmp"));

            g.Setup.Channels.ChannelName[1].Assign("Changed");
            window.close();
            QCOMPARE(g.ShuttingDown, kTrue);
        }
        QVERIFY(messages.texts.empty());
        QVERIFY(fs.Exists(folder / "VELTRIM.vtmp"));
        ProjectSetup stored;
        QCOMPARE(DecodeProjectSetup(test::ReadBytes(folder / "VELTRIM.vtm"), stored),
                 std::string());
        QCOMPARE(stored.Channels.ChannelName[1].Trimmed(), std::string("Changed"));
    }
};

QTEST_MAIN(FrmMainTest)
#include "frm_main_test.moc"
