// "Set from signal" on the tach's row of the channel table, worked as an operator would on a
// recording of known pulses: at the default level the status bar says that no pulse crossed it;
// the button, found by its accessible name, sets the level at the middle of the pulses' swing and
// the slope of their leading edge; acquired again, the pulses give the recording's speed.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <numbers>

#include "acquisition/sound_file_writer.h"
#include "acquisition/sound_test_rig.h"
#include "app/main_window_rig.h"
#include "config/channel_table.h"
#include "config/frm_config.h"

using namespace veltrim;

namespace {

constexpr int kRate = 48000;
constexpr int kTurn = 1920;                 // samples: 25 turns a second, 1500 rpm
constexpr int kWidth = 192;                 // a raised-cosine pulse a tenth of a turn wide
constexpr double kBase = -0.1, kTop = 5.0;  // volts, on a tach of 10 V full scale

// Two channels for 2 s: the tach's pulses (`sign` -1 turns them over) and a small 1x.
void WritePulses(const std::string& path, double sign) {
    std::vector<float> frames(std::size_t(2 * kRate) * 2);
    for (std::size_t n = 0; n < frames.size() / 2; ++n) {
        const double d = std::remainder(double(n) - 300, double(kTurn));
        double v = kBase;
        if (std::abs(d) < kWidth / 2.0) {
            v += (kTop - kBase) * 0.5 * (1 + std::cos(2 * std::numbers::pi * d / kWidth));
        }
        frames[2 * n] = float(sign * v / 10.0);
        frames[2 * n + 1] = float(0.05 * std::cos(2 * std::numbers::pi * double(n) / kTurn));
    }
    SoundFileWriter writer(path, SoundContainer::Wav, SoundSamples::Float, 2, kRate);
    writer.Write(frames);
    writer.Close();
}

struct SignalRig : test::MainWindowRig {
    SignalRig() {
        GlobalValues project = test::SoundProject(1, 1);
        ChannelConfig& c = project.Setup.Channels;
        c.FullScaleVolts[0] = 10;
        c.TriggerVolts[0] = -1;  // a new tach's trigger: -1 V, negative-going
        c.TriggerSlope[0] = 0;
        project.Setup.Analyzer.AnalysisFrequency = 1000;
        test::SaveProject(project, folder / "VELTRIM");
        window->show();
        window->StartUp();
    }
    void WithDialog(const std::function<void(frmConfig&)>& work) {
        bool reached = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<frmConfig*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            reached = true;
            work(*dialog);
            if (dialog->isVisible()) dialog->reject();
        });
        window->findChild<QAction*>("mnuEditTavrix")->trigger();
        QVERIFY(reached);
    }
    void ChooseRecording(const std::string& path) {
        WithDialog([&](frmConfig& dialog) {
            dialog.findChild<QRadioButton*>("optAnalyzer_3")->click();
            dialog.findChild<QLineEdit*>("txtRecording")->setText(QString::fromStdString(path));
            dialog.findChild<QPushButton*>("cmdOK")->click();
        });
    }
    // One block acquired, then acquisition off again.
    void AcquireOneBlock() {
        auto* startStop = window->findChild<QAction*>("mnuAcqStartStop");
        startStop->trigger();
        // The status bar tells of each block processed: its average count, or its tach.
        QVERIFY(RunUntil([&] {
            acquiredStatus = Status();
            return acquiredStatus.startsWith("Average") || acquiredStatus.startsWith("No tach");
        }));
        startStop->trigger();
        QVERIFY(RunUntil([&] { return !window->Job().Cycle().Busy(); }));
    }
    QString acquiredStatus;
};

QPushButton* ButtonNamed(QWidget& parent, const QString& name) {
    for (QPushButton* button : parent.findChildren<QPushButton*>()) {
        if (button->accessibleName() == name) return button;
    }
    return nullptr;
}

void ClickCell(QTableWidget* grid, int row, int column) {
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

}  // namespace

class SetFromSignalWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // About its mean (-0.1 + 5.1 x 96 / 1920 = 0.155 V, a raised cosine's area being half its
    // width) the rising pulses span -0.255 to 4.845 V: the middle is 2.295 V. Turned over, they
    // call for -2.295 V, negative-going.
    void TheTriggerIsSetFromThePulsesAndThenTheyGiveTheSpeed_data() {
        QTest::addColumn<double>("sign");
        QTest::addColumn<double>("level");
        QTest::addColumn<QString>("slope");
        QTest::newRow("rising pulses") << 1.0 << 2.295 << "Pos";
        QTest::newRow("falling pulses") << -1.0 << -2.295 << "Neg";
    }
    void TheTriggerIsSetFromThePulsesAndThenTheyGiveTheSpeed() {
        QFETCH(double, sign);
        QFETCH(double, level);
        QFETCH(QString, slope);
        SignalRig rig;
        const std::string recording = rig.folder / "pulses.wav";
        WritePulses(recording, sign);
        rig.ChooseRecording(recording);
        if (sign > 0) {
            // The default level lies below the rising pulses: the status bar says so.
            rig.AcquireOneBlock();
            QVERIFY2(rig.acquiredStatus.startsWith(
                         "No tach pulse crossed -1.000 V on channel 1 (the signal spans -0.2"),
                     qPrintable(rig.acquiredStatus));
            QCOMPARE(rig.g.Log.Runs[0].Speed, 0.0f);
        }

        rig.WithDialog([&](frmConfig& dialog) {
            dialog.findChild<QTabWidget*>("SSTab1")->setCurrentIndex(1);
            auto* grid = dialog.findChild<QTableWidget*>("gridCHNL");
            QPushButton* set = ButtonNamed(dialog, "Set from signal");
            QVERIFY(set);
            QVERIFY(set->isVisible());
            ClickCell(grid, 1, kColName);  // the accelerometer's row
            QVERIFY(!set->isEnabled());
            ClickCell(grid, 0, kColName);  // the tach's row
            QVERIFY(set->isEnabled());
            set->click();
            QVERIFY2(std::abs(grid->item(0, kColTrigVolts)->text().toDouble() - level) < 0.03,
                     qPrintable(grid->item(0, kColTrigVolts)->text()));
            QCOMPARE(grid->item(0, kColTrigDir)->text(), slope);
            QVERIFY(rig.messages.texts.empty());
            dialog.findChild<QPushButton*>("cmdOK")->click();
        });
        const ChannelConfig& c = rig.g.Setup.Channels;
        QVERIFY(std::abs(c.TriggerVolts[0] - level) < 0.03);
        QCOMPARE(int(c.TriggerSlope[0]), sign > 0 ? 1 : 0);

        rig.AcquireOneBlock();
        QVERIFY2(rig.acquiredStatus.startsWith("Average"), qPrintable(rig.acquiredStatus));
        QVERIFY(std::abs(rig.g.Log.Runs[0].Speed - 1500) < 1500 * 0.002);
    }
};

QTEST_MAIN(SetFromSignalWindowTest)
#include "set_from_signal_window_test.moc"
