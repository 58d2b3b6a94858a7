// The configuration dialog in the main window: the Edit.. menu by tab, Cancel leaving the project
// as it was, and a configuration made with the keyboard saved and then acquired with.

#include "config/frm_config.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>

#include "app/main_window_rig.h"
#include "config/channel_table.h"
#include "core/record_codec.h"

using namespace veltrim;
using test::MainWindowRig;

namespace {

struct ConfigRig : MainWindowRig {
    ConfigRig() {
        window->show();
        window->StartUp();
    }
    std::vector<uint8_t> ProjectBytes() const { return test::ReadBytes(g.ProjectPath + ".vtm"); }
    // Opens the dialog from the Edit menu; `work` acts on it while it is shown.
    void WithDialog(const std::function<void(frmConfig&)>& work) {
        bool reached = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<frmConfig*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            reached = true;
            work(*dialog);
            if (dialog->isVisible()) dialog->reject();  // a failed step must not leave it open
        });
        window->findChild<QAction*>("mnuEditTavrix")->trigger();
        QVERIFY(reached);
    }
};

// Picks a channel's type from the type list laid over the cell: `steps` up (negative) or down.
void ChooseType(frmConfig& dialog, int channel, int steps) {
    auto* grid = dialog.findChild<QTableWidget*>("gridCHNL");
    const QRect cell = grid->visualRect(grid->model()->index(channel - 1, kColType));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    auto* types = dialog.findChild<QComboBox*>("cmbIType");
    QVERIFY(types->isVisible());
    for (int i = 0; i < std::abs(steps); ++i) {
        QTest::keyClick(types, steps < 0 ? Qt::Key_Up : Qt::Key_Down);
    }
    QTest::keyClick(types, Qt::Key_Return);
}

}  // namespace

class FrmConfigTest : public QObject {
    Q_OBJECT

  private slots:
    void theEditMenuBelongsToTheChannelTab() {
        ConfigRig rig;
        rig.WithDialog([](frmConfig& dialog) {
            QCOMPARE(dialog.windowTitle(), QString("Balance Configuration"));
            auto* tabs = dialog.findChild<QTabWidget*>("SSTab1");
            QCOMPARE(tabs->currentIndex(), 0);  // "Acquisition"
            auto* copy = dialog.findChild<QAction*>("mnuCopyChannel");
            auto* paste = dialog.findChild<QAction*>("mnuPasteChannel");
            QVERIFY(!copy->isEnabled());
            tabs->setCurrentIndex(1);
            QCOMPARE(tabs->tabText(1), QString("Input Channels"));
            QVERIFY(copy->isEnabled());
            QVERIFY(!paste->isEnabled());
            copy->trigger();
            QVERIFY(paste->isEnabled());
            tabs->setCurrentIndex(0);
            tabs->setCurrentIndex(1);
            QVERIFY(!paste->isEnabled());  // until the next copy
        });
    }

    void cancelLeavesTheProjectAsItWas() {
        ConfigRig rig;
        const std::vector<uint8_t> before = rig.ProjectBytes();
        const ProjectSetup setup = rig.g.Setup;
        rig.WithDialog([](frmConfig& dialog) {
            dialog.findChild<QTabWidget*>("SSTab1")->setCurrentIndex(1);
            ChooseType(dialog, 3, -4);  // unused -> velocity
            dialog.findChild<QAction*>("mnuFillDown")->trigger();
            QTest::keyClick(&dialog, Qt::Key_Escape);
            QVERIFY(!dialog.isVisible());
        });
        QCOMPARE(rig.g.ConfigChanged, kFalse);
        QVERIFY(rig.g.Setup == setup);
        QVERIFY(rig.ProjectBytes() == before);
    }

    void aRefusedSaveKeepsTheDialogOpen() {
        ConfigRig rig;
        rig.WithDialog([&](frmConfig& dialog) {
            dialog.findChild<QTabWidget*>("SSTab1")->setCurrentIndex(1);
            ChooseType(dialog, 1, 1);  // the tach becomes unused: no tach
            dialog.findChild<QPushButton*>("cmdOK")->click();
            QVERIFY(dialog.isVisible());
            QCOMPARE(
                rig.messages.texts.back(),
                std::string("Invalid Number of Tach Channels\n(No. of Tach Channels must = 1)"));
        });
    }

    // Two velocity pickups and an X probe, two planes, four averages and a flat-top window, made
    // with the keyboard; then the program acquires with them.
    void aSavedConfigurationIsAcquiredWith() {
        ConfigRig rig;
        rig.WithDialog([](frmConfig& dialog) {
            auto* tabs = dialog.findChild<QTabWidget*>("SSTab1");
            tabs->setCurrentIndex(1);
            ChooseType(dialog, 2, 1);   // acceleration -> velocity
            ChooseType(dialog, 3, -5);  // unused -> velocity
            ChooseType(dialog, 4, -4);  // unused -> X displace
            tabs->setCurrentIndex(0);
            auto* averages = dialog.findChild<QComboBox*>("combo2_2");
            averages->setFocus();
            QTest::keyClick(averages, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(averages, "4");
            QTest::keyClick(averages, Qt::Key_Return);
            QTest::keyClick(dialog.findChild<QComboBox*>("combo2_3"), Qt::Key_Down);  // flat top
            auto* planes = dialog.findChild<QComboBox*>("cmbNPlanes");
            QCOMPARE(planes->count(), 3);  // one plane per response channel at most
            QTest::keyClick(planes, Qt::Key_Down);
            dialog.findChild<QPushButton*>("cmdOK")->click();
            QVERIFY(!dialog.isVisible());
        });
        QCOMPARE(rig.g.ConfigChanged, kTrue);
        ProjectSetup stored;
        QCOMPARE(DecodeProjectSetup(rig.ProjectBytes(), stored), std::string());
        QCOMPARE(stored.Channels.ChannelType[1], int16_t(kVelocity));
        QCOMPARE(stored.Channels.ChannelType[2], int16_t(kVelocity));
        QCOMPARE(stored.Channels.ChannelType[3], int16_t(kXProbe));
        QCOMPARE(stored.Analyzer.Averages, int16_t(4));
        QCOMPARE(stored.Analyzer.FftWindow, int16_t(2));
        QCOMPARE(rig.g.Log.PlaneCount, int16_t(2));
        QCOMPARE(rig.g.Log.ResponseCount, int16_t(3));
        // The control window lists the steps of two planes.
        QCOMPARE(rig.window->findChild<QTableWidget*>("gridControl")->rowCount(), 2 * 2 + 5);

        rig.window->findChild<QToolButton*>("CWButton1")->click();
        QVERIFY(rig.RunUntil([&] { return rig.Status() == "Average  4 /  4"; }, 4000));
        for (int channel : {2, 3, 4}) QVERIFY(rig.g.Log.Runs[0].Amp1x[channel - 1] > 0);
        rig.window->findChild<QToolButton*>("CWButton1")->click();
        QVERIFY(rig.RunUntil([&] { return !rig.window->Cycle().Busy(); }));
    }
};

QTEST_MAIN(FrmConfigTest)
#include "frm_config_test.moc"
