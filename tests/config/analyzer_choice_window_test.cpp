// The analyzer chosen on the configuration's Acquisition tab: a recording chosen there is played
// when acquisition is switched on, named on the status bar and kept beside the settings file; a
// recording not named is refused; Record to File keeps the blocks acquired.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include "acquisition/analyzer_settings.h"
#include "acquisition/sound_file_stream.h"
#include "acquisition/sound_test_rig.h"
#include "app/main_window_rig.h"
#include "config/channel_table.h"
#include "config/frm_config.h"
#include "core/number_format.h"

using namespace veltrim;

namespace {

// The data folder's default project wired as an audio interface, so the program opens it.
struct AnalyzerRig : test::MainWindowRig {
    // The project has to be in the folder before StartUp looks for it; saved later, the window
    // would have started without it.
    AnalyzerRig() {
        GlobalValues project = test::SoundProject(1, 2);
        test::SaveProject(project, folder / "VELTRIM");
        window->show();
        window->StartUp();
    }
    QString AnalyzerLabel() const { return window->findChild<QLabel*>("lblAnalyzer")->text(); }
    // Runs work on the configuration dialog while it is open. The menu action returns only after
    // the modal dialog has closed, so the work is queued beforehand and runs from the dialog's own
    // event loop.
    void WithDialog(const std::function<void(frmConfig&)>& work) {
        bool reached = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<frmConfig*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // Set before the work runs, so the check after the trigger fails only when no dialog
            // appeared, not when a check inside the work did.
            reached = true;
            work(*dialog);
            // A dialog left open, for instance after a refused OK, is dismissed here. Without this
            // the trigger below would never return and the test would hang.
            if (dialog->isVisible()) dialog->reject();
        });
        window->findChild<QAction*>("mnuEditTavrix")->trigger();
        QVERIFY(reached);
    }
    // Goes through the dialog's own controls and OK button, so the choice passes the same checks
    // as an operator's.
    void ChooseRecording(const QString& path) {
        WithDialog([&](frmConfig& dialog) {
            dialog.findChild<QRadioButton*>("optAnalyzer_3")->click();
            dialog.findChild<QLineEdit*>("txtRecording")->setText(path);
            dialog.findChild<QPushButton*>("cmdOK")->click();
        });
    }
};

}  // namespace

class AnalyzerChoiceWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void ARecordingChosenIsPlayedNamedAndKept() {
        AnalyzerRig rig;
        test::SoundScene scene;
        scene.responses = {{0.4, 30}};
        // The recording must exist before it is chosen. Its scene also supplies the amplitude
        // expected further down.
        test::WriteRecording(rig.folder / "site.wav", scene, 3.0);
        QCOMPARE(rig.AnalyzerLabel(), QString("Simulated analyzer"));
        // The simulator menu is visible only while the simulated analyzer is chosen; the check
        // after the choice expects it to be gone.
        QVERIFY(rig.window->findChild<QMenu*>("mnuSimulator")->menuAction()->isVisible());

        rig.ChooseRecording(QString::fromStdString(rig.folder / "site.wav"));
        QCOMPARE(rig.AnalyzerLabel(), QString("Recording analyzer: site.wav"));
        QVERIFY(!rig.window->findChild<QMenu*>("mnuSimulator")->menuAction()->isVisible());
        std::string error;
        // Reads the choice back from the folder instead of from the window, which shows that
        // pressing OK wrote it to storage.
        const std::optional<AnalyzerChoice> kept =
            ReadAnalyzerSettings(rig.fs, rig.folder.Path(), error);
        QVERIFY(kept);
        // Compared as integers so that a failure prints both values.
        QCOMPARE(int(kept->kind), int(AnalyzerKind::Recording));
        QCOMPARE(kept->stream.source, rig.folder / "site.wav");

        // The recording plays at the pace of the analyzer's clock into the run.
        rig.window->findChild<QAction*>("mnuAcqStartStop")->trigger();
        // Two averages must be in before the run's figures are read, as they come from the blocks
        // acquired so far.
        QVERIFY(rig.RunUntil([&] { return rig.g.Acq.AvgCount == 2; }));
        // The tolerance of 9 RPM is half a percent of 1800, the same share as allowed for the
        // amplitude below.
        QVERIFY(std::abs(rig.g.Log.Runs[0].Speed - 1800) < 9);
        // The scene gives a peak value while the run is compared as rms, and for a sine rms is
        // peak / sqrt(2).
        const double expected = scene.ExpectedPeak(0) / std::sqrt(2.0);
        QVERIFY(std::abs(rig.g.Log.Runs[0].Amp1x[1] - expected) < expected * 0.005);
        // At its end acquisition stops with a message.
        QVERIFY(rig.RunUntil([&] { return !rig.g.Acq.AcqOn && !rig.window->Job().Cycle().Busy(); },
                             4000));
        QCOMPARE(rig.messages.texts.back(),
                 "The recording \"" + rig.folder / "site.wav" + "\" has ended.");
    }

    // The frequency list follows the analyzer chosen: a sound device at 48 kHz reaches 18750 Hz
    // (48000 / 2.56), at 96 kHz the 20000 Hz a project holds; the simulator the module's list.
    void TheFrequencyListReachesWhatTheSoundDevicesRateAllows() {
        AnalyzerRig rig;
        rig.WithDialog([&](frmConfig& dialog) {
            auto* frequencies = dialog.findChild<QComboBox*>("combo2_1");
            auto* rates = dialog.findChild<QComboBox*>("cmbSoundRate");
            const auto last = [&] { return frequencies->itemText(frequencies->count() - 1); };
            QCOMPARE(last(), QString("20000"));  // the simulator, on the 8-channel module
            dialog.findChild<QRadioButton*>("optAnalyzer_2")->click();
            QCOMPARE(last(), QString("18750"));  // "48000 or the nearest"
            QCOMPARE(frequencies->itemText(frequencies->count() - 2), QString("10000"));
            rates->setCurrentIndex(rates->findData(96000));
            QCOMPARE(last(), QString("20000"));
            rates->setCurrentIndex(rates->findData(44100));
            QCOMPARE(last(), QString("17226.5"));
            dialog.findChild<QRadioButton*>("optAnalyzer_1")->click();
            QCOMPARE(last(), QString("20000"));
        });
    }

    void ARecordingNotNamedIsRefused() {
        AnalyzerRig rig;
        rig.WithDialog([&](frmConfig& dialog) {
            dialog.findChild<QRadioButton*>("optAnalyzer_3")->click();
            dialog.findChild<QPushButton*>("cmdOK")->click();
            // The refused OK must leave the dialog open for a correction. WithDialog then cancels
            // it, so the label checked below still names the simulated analyzer.
            QVERIFY(dialog.isVisible());
        });
        QCOMPARE(rig.messages.texts.back(), std::string("Choose the recording to play."));
        QCOMPARE(rig.AnalyzerLabel(), QString("Simulated analyzer"));
    }

    // A channel map typed for the recording chosen before, and nothing else changed: the
    // analyzer takes it, the choice file keeps it, and the dialog shows it when opened again.
    void AChannelMapTypedIsKept() {
        AnalyzerRig rig;
        const QString recording = QString::fromStdString(rig.folder / "site.wav");
        rig.ChooseRecording(recording);
        rig.WithDialog([&](frmConfig& dialog) {
            auto* map = dialog.findChild<QLineEdit*>("txtChannelMap");
            QCOMPARE(map->text(), QString());  // each channel from its own input
            map->setFocus();
            QTest::keyClicks(map, "2,1");
            dialog.findChild<QPushButton*>("cmdOK")->click();
            QVERIFY(!dialog.isVisible());
        });
        QVERIFY(rig.messages.texts.empty());
        rig.WithDialog([&](frmConfig& dialog) {
            QCOMPARE(dialog.findChild<QLineEdit*>("txtChannelMap")->text(), QString("2,1"));
            QCOMPARE(dialog.findChild<QLineEdit*>("txtRecording")->text(), recording);
        });
        // Channel 1 from input 2, channel 2 from input 1, the others from their own.
        const ChannelMap expected = {2, 1, 3, 4, 5, 6, 7, 8};
        auto sameMap = [&](const ChannelMap& map) {
            for (int c = 0; c < kChannels; ++c) {
                if ((map[c] == 0 ? c + 1 : map[c]) != expected[c]) return false;
            }
            return true;
        };
        QVERIFY(sameMap(rig.window->Job().AnalyzerChosen().stream.map));
        std::string error;
        const std::optional<AnalyzerChoice> kept =
            ReadAnalyzerSettings(rig.fs, rig.folder.Path(), error);
        QVERIFY2(kept, error.c_str());
        QVERIFY(sameMap(kept->stream.map));
    }

    // A recording of a calibrator's 1 g RMS at 159.2 Hz on an accelerometer of 400 mV/g into
    // an interface of 1.228 V full scale, its inputs coupled at 5 Hz. The coupling typed on the
    // Analyzer frame is kept with the choice; the full scale is typed as the interface has it,
    // and Calibrate... on the accelerometer's row measures the tone and sets 400 mV/g.
    void ACalibratorOnTheInputSetsTheSensitivity() {
        AnalyzerRig rig;
        test::SoundScene scene;
        scene.shaftHz = 159.2;
        scene.noise = 0.0005;
        const double share = 0.4 * std::sqrt(2.0) / 1.228;  // 1 g RMS is 0.4 V RMS
        scene.responses = {{share, 0}};
        test::WriteRecording(rig.folder / "calibrator.wav", scene, 8);
        rig.WithDialog([&](frmConfig& dialog) {
            dialog.findChild<QRadioButton*>("optAnalyzer_3")->click();
            dialog.findChild<QLineEdit*>("txtRecording")
                ->setText(QString::fromStdString(rig.folder / "calibrator.wav"));
            dialog.findChild<QLineEdit*>("txtCouplingHz")->setText("5");
            dialog.findChild<QPushButton*>("cmdOK")->click();
            QVERIFY(!dialog.isVisible());
        });
        QVERIFY(rig.messages.texts.empty());
        QCOMPARE(rig.window->Job().AnalyzerChosen().stream.coupling, (AcCoupling{5, 1}));
        QCOMPARE(rig.window->Job().Processor().Coupling(), (AcCoupling{5, 1}));
        std::string error;
        QCOMPARE(ReadAnalyzerSettings(rig.fs, rig.folder.Path(), error)->stream.coupling,
                 (AcCoupling{5, 1}));

        rig.WithDialog([&](frmConfig& dialog) {
            QCOMPARE(dialog.findChild<QLineEdit*>("txtCouplingHz")->text(), QString("5"));
            dialog.findChild<QTabWidget*>("SSTab1")->setCurrentIndex(1);
            auto* grid = dialog.findChild<QTableWidget*>("gridCHNL");
            auto* editor = dialog.findChild<QLineEdit*>("txtEdit");
            grid->setFocus();
            grid->setCurrentCell(1, kColFsv);
            QTest::keyClicks(grid, "1");
            QTest::keyClicks(editor, ".228");
            QTest::keyClick(editor, Qt::Key_Return);
            QCOMPARE(grid->item(1, kColFsv)->text(), QString("1.228"));
            // Saved first, so the blocks are taken at the full scale typed.
            dialog.findChild<QPushButton*>("cmdOK")->click();
            QVERIFY(!dialog.isVisible());
        });
        QVERIFY(rig.messages.texts.empty());
        QCOMPARE(rig.g.Setup.Channels.FullScaleVolts[1], 1.228);

        QString result;
        rig.WithDialog([&](frmConfig& dialog) {
            dialog.findChild<QTabWidget*>("SSTab1")->setCurrentIndex(1);
            auto* grid = dialog.findChild<QTableWidget*>("gridCHNL");
            grid->setCurrentCell(0, kColName);
            auto* calibrate = dialog.findChild<QPushButton*>("cmdCalibrate");
            QVERIFY(!calibrate->isEnabled());  // the tach has no known signal
            grid->setCurrentCell(1, kColName);
            QVERIFY(calibrate->isEnabled());
            QTimer::singleShot(0, [&] {
                auto* calibration = QApplication::activeModalWidget();
                QVERIFY(calibration && calibration->objectName() == "frmCalibrate");
                calibration->findChild<QPushButton*>("cmdMeasure")->click();
                auto* label = calibration->findChild<QLabel*>("lblCalibrationResult");
                QVERIFY(rig.RunUntil([&] { return label->text().contains("after"); }, 4000));
                result = label->text();
                calibration->findChild<QPushButton*>("cmdCalibrationSet")->click();
            });
            calibrate->click();
            // The coupling's 0.05 % at 159.2 Hz is put back: the sensor's own 400 mV/g.
            const double mV = grid->item(1, kColSensitivity)->text().toDouble();
            QVERIFY2(std::abs(mV / 400 - 1) < 0.002,
                     qPrintable(grid->item(1, kColSensitivity)->text()));
            dialog.findChild<QPushButton*>("cmdOK")->click();
        });
        const QString before = QString::fromStdString(FormatValue(1000.0));
        QVERIFY2(result.startsWith("Sensitivity: " + before + " mV/EU before, "),
                 qPrintable(result));
        QVERIFY(std::abs(1000 / rig.g.Setup.Channels.EuPerVolt[1] - 400) < 0.8);
        QVERIFY(rig.messages.texts.empty());
    }

    void RecordToFileKeepsTheBlocksAcquired() {
        AnalyzerRig rig;
        const QString path = QString::fromStdString(rig.folder / "session.flac");
        // Queued before the record action is triggered, for the same reason as in WithDialog: the
        // file dialog blocks the trigger until it is closed.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->selectFile(path);
            // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call
            // is virtual, so the file dialog's own version still runs.
            static_cast<QDialog*>(dialog)->accept();  // as the Save button does
        });
        QAction* record = rig.window->findChild<QAction*>("mnuAcqRecordToFile");
        record->trigger();
        QVERIFY(record->isChecked());
        QCOMPARE(rig.AnalyzerLabel(), QString("Simulated analyzer, recording to session.flac"));
        rig.window->findChild<QAction*>("mnuAcqStartStop")->trigger();
        QVERIFY(rig.RunUntil([&] { return rig.g.Acq.AvgCount == 2; }));
        rig.window->findChild<QAction*>("mnuAcqStartStop")->trigger();
        // Stopping doesn't end a cycle at once. The recording is closed only when the cycle is
        // idle, so no block is still on its way to the file.
        QVERIFY(rig.RunUntil([&] { return !rig.window->Job().Cycle().Busy(); }));
        record->trigger();  // chosen again: the recording is closed
        QVERIFY(!record->isChecked());
        QCOMPARE(rig.AnalyzerLabel(), QString("Simulated analyzer"));
        // Eight channels at 2.56 x 2000 Hz, that the recording analyzer opens.
        QVERIFY(LooksLikeSoundFile(path.toStdString()));
        // Opening the file through the reader used for playback shows that a recorded session can
        // be chosen as a recording later.
        const std::unique_ptr<SampleStream> recorded =
            RecordingOpener(path.toStdString(), nullptr).Open(8);
        QCOMPARE(recorded->Channels(), 8);
        QCOMPARE(recorded->Rate(), 5120.0);
    }
};

// Supplies main() with the application object; the moc include that follows is needed because the
// test class lives in this source file.
QTEST_MAIN(AnalyzerChoiceWindowTest)
#include "analyzer_choice_window_test.moc"
