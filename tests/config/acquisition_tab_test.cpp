// The "Acquisition" tab: its frames and boxes shown from the working copy, keyboard entries with
// the note following them, refusals, the module switch, the plane list and the boxes shut while
// acquisition is on.

#include "config/acquisition_tab.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>
#include <memory>
#include <vector>

#include "toolkit/message_log.h"

using namespace veltrim;

namespace {

// A shown, active tab on a new project's working copy, its messages logged.
struct Tab {
    // Both overrides go into the project before the working copy is made from it, so the tab opens
    // on them. Tests read t.copy for what the tab stored and t.g for what must stay untouched.
    explicit Tab(bool acquiring = false, double frequency = 1000) {
        g.SetDefaults();
        g.Acq.AcqOn = acquiring;
        g.Setup.Analyzer.AnalysisFrequency = frequency;
        copy = MakeWorkingCopy(g);
        tab = std::make_unique<AcquisitionTab>(copy, g, log);
        tab->show();
        tab->activateWindow();
        // Checks on hasFocus and entries taken when a box is left depend on focus changes, which
        // Qt delivers only in the active window. Typing before activation would make those tests
        // unreliable.
        QVERIFY(QTest::qWaitForWindowActive(tab.get()));
    }
    // findChild matches both object name and type and gives null when either differs. The callers
    // use the result directly, so renaming a box in the tab stops these tests with a null pointer.
    QComboBox* list(const char* name) const { return tab->findChild<QComboBox*>(name); }
    QLineEdit* edit(const char* name) const { return tab->findChild<QLineEdit*>(name); }
    QRadioButton* option(const char* name) const { return tab->findChild<QRadioButton*>(name); }
    QString note() const { return tab->findChild<QLabel*>("lblFRange")->text(); }
    // Item texts are taken unchanged and in list order, so leading spaces such as the one in " 1"
    // count in the comparisons.
    QStringList items(const char* name) const {
        QStringList texts;
        QComboBox* box = list(name);
        for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
        return texts;
    }
    // Replaces a box's text by typing, as an operator who selected it all would.
    void type(QWidget* box, const char* text) const {
        // Moving the focus here takes it from the box typed in before, and that box then handles
        // its open entry. Typing itself stores nothing in an editable box; Return, Tab, another
        // box or Commit() does that.
        box->setFocus();
        // Ctrl+A selects the present text, so the first key typed replaces it instead of adding to
        // it.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    }
    // Channels beyond the given list become kUnused, so each call describes the whole set. Only
    // the copy changes; the tab shows the new types after ShowFromCopy().
    void setTypes(std::vector<int16_t> types) {
        for (std::size_t ch = 0; ch < kChannels; ++ch)
            copy.Channels.ChannelType[ch] = ch < types.size() ? types[ch] : int16_t(kUnused);
    }
    // Gives every message logged since the tab was built, in order. Comparing the whole list
    // therefore also proves that no earlier step of the test raised a message.
    std::vector<std::string> texts() const {
        std::vector<std::string> all;
        for (const auto& message : log.messages) all.push_back(message.text);
        return all;
    }

    // Members are destroyed in reverse order, so the tab declared last goes first, while the copy,
    // project and log it was given still exist. Keep the tab below them.
    GlobalValues g;
    ConfigWorkingCopy copy;
    test::MessageLog log;
    std::unique_ptr<AcquisitionTab> tab;
};

// The note as the label shows it, one line per figure.
QString Note(const char* speeds, const char* block, const char* averaged, const char* resolution) {
    // The label's lines end in a bare \n, whereas DerivedNote in analyzer_setup_test.cpp is
    // expected to end them with \r\n, so the two expected texts can't be exchanged. The padding
    // inside the lines is part of the comparison.
    return QString(
               "NOTE:  \n Valid RPM Range:     %1 RPM\n Acq Time (1 Block):  %2 Seconds\n"
               " Acq Time (w/ Avg):   %3 Seconds\n Freq. Resolution:    %4 Hz")
        .arg(speeds, block, averaged, resolution);
}

}  // namespace

// Qt Test runs each private slot as one test. Each builds its own Tab, so no stored value, message
// or focus carries over from one test to the next.
class AcquisitionTabTest : public QObject {
    Q_OBJECT

  private slots:
    void framesBoxesAndStoredValues();
    void keyboardChoicesReachTheCopyAndTheNote();
    void typedAveragesAreCheckedOnLeaving();
    void cutoffsAreCheckedAndRewritten();
    void sixteenChannelsBringTwentyKilohertzDown();
    void planeListFollowsTheChannelTypes();
    void commitStoresWhatIsStillBeingTyped();
    void acquisitionOnShutsTheBoxesItWasSetUpWith();
};

void AcquisitionTabTest::framesBoxesAndStoredValues() {
    Tab t;
    QStringList frames;
    // Titles are collected in the order findChildren returns them, so the comparison covers the
    // order of the frames as well as their names, and a further group box would fail it.
    for (auto* frame : t.tab->findChildren<QGroupBox*>()) frames << frame->title();
    QCOMPARE(frames, (QStringList{"Tavrix Input Module", "Analyzer Setup", "Miscellaneous",
                                  "Low Frequency Cutoff (Hz)"}));
    QCOMPARE(t.option("optZB_0")->text(), QString("8 Channel"));
    QCOMPARE(t.option("optZB_1")->text(), QString("16 Channel"));
    QVERIFY(t.option("optZB_0")->isChecked());
    QVERIFY(!t.option("optZB_1")->isChecked());

    QCOMPARE(t.items("combo2_0"), (QStringList{"512", "1024", "2048", "4096", "8192"}));
    QCOMPARE(t.items("combo2_1"), (QStringList{"10", "20", "50", "100", "200", "500", "1000",
                                               "2000", "5000", "10000", "20000"}));
    QCOMPARE(t.items("combo2_2"), (QStringList{"1", "2", "5", "10", "20", "50"}));
    QCOMPARE(t.items("combo2_3"), (QStringList{"none", "hanning", "flat top", "blackman harris"}));
    // Only the averages and plane boxes take typed text, which is why those two need a check on
    // leaving. The others can hold nothing but a list entry.
    QVERIFY(!t.list("combo2_0")->isEditable());
    QVERIFY(!t.list("combo2_1")->isEditable());
    QVERIFY(t.list("combo2_2")->isEditable());
    QVERIFY(!t.list("combo2_3")->isEditable());
    QVERIFY(t.list("cmbNPlanes")->isEditable());
    QCOMPARE(t.list("cmbNPlanes")->toolTip(), QString("Number of Balance Planes"));

    // A new project: 2048 samples at 1000 Hz, one average, hanning, cutoffs 5 and 15 Hz, a
    // buffer of 100, one accelerometer and one plane.
    QCOMPARE(t.list("combo2_0")->currentText(), QString("2048"));
    QCOMPARE(t.list("combo2_1")->currentText(), QString("1000"));
    QCOMPARE(t.list("combo2_2")->currentText(), QString("1"));
    QCOMPARE(t.list("combo2_3")->currentText(), QString("hanning"));
    QCOMPARE(t.edit("txtLowFreq_0")->text(), QString("5.0"));
    QCOMPARE(t.edit("txtLowFreq_1")->text(), QString("15.0"));
    QCOMPARE(t.edit("FIFO")->text(), QString("100"));
    // The box still holds the stored buffer size, yet it stays hidden although the tab itself is
    // shown.
    QVERIFY(!t.edit("FIFO")->isVisible());
    QCOMPARE(t.items("cmbNPlanes"), (QStringList{" 1"}));
    QCOMPARE(t.list("cmbNPlanes")->currentText(), QString(" 1"));
    // T = 2048 / 2560 = 0.8 s: 150 to 12288 RPM, 1.25 Hz.
    QCOMPARE(t.note(), Note("150. - 12288.", ".8000", ".8000", "1.250"));

    // The object names here and the accessible names below are paired by position, and the loop
    // runs over exactly nine of each. A new box needs an entry in both lists and a new loop limit.
    const char* used[] = {"optZB_0",  "optZB_1",    "combo2_0",     "combo2_1",    "combo2_2",
                          "combo2_3", "cmbNPlanes", "txtLowFreq_0", "txtLowFreq_1"};
    const QStringList names = {"8 Channel",
                               "16 Channel",
                               "Block Size",
                               "Analysis Freq (Hz)",
                               "Number of Averages",
                               "FFT Window",
                               "Number of Balance Planes",
                               "Single Integration",
                               "Double Integration"};
    for (int i = 0; i < 9; ++i)
        QCOMPARE(t.tab->findChild<QWidget*>(used[i])->accessibleName(), names[i]);
    // Filling the boxes from stored values must not count as operator entries, so opening the tab
    // raises no message.
    QVERIFY(t.texts().empty());
}

void AcquisitionTabTest::keyboardChoicesReachTheCopyAndTheNote() {
    Tab t;
    t.list("combo2_0")->setFocus();
    // Down moves a closed list one entry on, here from 2048 to 4096, and the copy has the new
    // value at once, without the box being left.
    QTest::keyClick(t.list("combo2_0"), Qt::Key_Down);
    QCOMPARE(t.copy.Analyzer.BlockSize, 4096);
    // T = 4096 / 2560 = 1.6 s; 120 / 1.6 = 75; 4096 * 4.8 / 1.6 = 12288; 1 / 1.6 = 0.625.
    QCOMPARE(t.note(), Note("75. - 12288.", "1.600", "1.600", ".6250"));

    t.list("combo2_1")->setFocus();
    // The block size of 4096 chosen above stays in force, so doubling the frequency from 1000 to
    // 2000 brings the block time back to 0.8 s.
    QTest::keyClick(t.list("combo2_1"), Qt::Key_Down);
    QCOMPARE(t.copy.Analyzer.AnalysisFrequency, 2000.0);
    // T = 4096 / 5120 = 0.8 s: 150 to 24576 RPM (19660.8 / 0.8), 1.25 Hz.
    QCOMPARE(t.note(), Note("150. - 24576.", ".8000", ".8000", "1.250"));

    t.list("combo2_3")->setFocus();
    QTest::keyClick(t.list("combo2_3"), Qt::Key_Down);
    // The stored window is the position in the list: hanning is entry 1, and one step down is flat
    // top, entry 2.
    QCOMPARE(t.copy.Analyzer.FftWindow, int16_t(2));

    // Picking an averages entry from the list applies it at once.
    t.list("combo2_2")->setFocus();
    QTest::keyClick(t.list("combo2_2"), Qt::Key_Down);
    QCOMPARE(t.copy.Analyzer.Averages, int16_t(2));
    // Only the averaged time changes with the averages: 2 * 0.8 = 1.6 s. Speed range and
    // resolution depend on a single block.
    QCOMPARE(t.note(), Note("150. - 24576.", ".8000", "1.600", "1.250"));

    // Nothing reaches the project before the dialog saves.
    QCOMPARE(t.g.Setup.Analyzer.BlockSize, 2048);
    QCOMPARE(t.g.Setup.Analyzer.AnalysisFrequency, 1000.0);
    QVERIFY(t.texts().empty());
}

void AcquisitionTabTest::typedAveragesAreCheckedOnLeaving() {
    Tab t;
    QComboBox* averages = t.list("combo2_2");
    // 4 is not one of the list's entries. Typed values need only lie in the range from 1 to 50.
    t.type(averages, "4");
    QTest::keyClick(averages, Qt::Key_Return);
    QCOMPARE(t.copy.Analyzer.Averages, int16_t(4));
    // 4 * 0.8 s
    QCOMPARE(t.note(), Note("150. - 12288.", ".8000", "3.200", "1.250"));

    t.type(averages, "60");
    QTest::keyClick(averages, Qt::Key_Tab);
    // Exactly one message is expected, so the accepted 4 raised none and the refused 60 was
    // reported once, although the focus moved away and back.
    QCOMPARE(t.texts(), (std::vector<std::string>{"Invalid Value Entered.\n"
                                                  "1 < Number of Averages < 50"}));
    QCOMPARE(t.copy.Analyzer.Averages, int16_t(4));
    QCOMPARE(averages->currentText(), QString("4"));
    // A refusal puts the last accepted value back, returns the focus that Tab had moved on and
    // selects the text, so the operator can type the correction straight over it.
    QVERIFY(averages->hasFocus());
    QCOMPARE(averages->lineEdit()->selectedText(), QString("4"));
    QCOMPARE(t.note(), Note("150. - 12288.", ".8000", "3.200", "1.250"));
}

void AcquisitionTabTest::cutoffsAreCheckedAndRewritten() {
    Tab t;
    QLineEdit* single = t.edit("txtLowFreq_0");
    // 2000 would be a valid cutoff at a higher analysis frequency. The upper limit is the copy's
    // present frequency, here 1000 Hz, and the message quotes it.
    t.type(single, "2000");
    QTest::keyClick(single, Qt::Key_Return);
    QCOMPARE(t.texts(), (std::vector<std::string>{"Invalid Cutoff Frequency (Hz)\n"
                                                  "0. < Value < 1000."}));
    QCOMPARE(t.copy.Analyzer.LowCutoffSingle, 5.0f);
    QCOMPARE(single->text(), QString("5.0"));
    // Enter normally moves on to the next box, but after a refusal the focus stays here with the
    // restored text selected.
    QVERIFY(single->hasFocus());
    QCOMPARE(single->selectedText(), QString("5.0"));

    // A cutoff equal to the analysis frequency is accepted and shown in the shared format;
    // Enter moves on to the next box.
    t.type(single, "1000");
    QTest::keyClick(single, Qt::Key_Return);
    QCOMPARE(t.copy.Analyzer.LowCutoffSingle, 1000.0f);
    QCOMPARE(single->text(), QString("1000."));
    QVERIFY(t.edit("txtLowFreq_1")->hasFocus());

    QLineEdit* twice = t.edit("txtLowFreq_1");
    t.type(twice, "-1");
    QTest::keyClick(twice, Qt::Key_Tab);
    // The count of two covers the refusals of 2000 and -1, and so also shows that the accepted
    // 1000 in between raised no message.
    QCOMPARE(t.log.messages.size(), std::size_t(2));
    QCOMPARE(t.copy.Analyzer.LowCutoffDouble, 15.0f);
    QCOMPARE(twice->text(), QString("15.0"));
    QVERIFY(twice->hasFocus());
}

void AcquisitionTabTest::sixteenChannelsBringTwentyKilohertzDown() {
    Tab t(false, 20000);
    QCOMPARE(t.list("combo2_1")->currentText(), QString("20000"));
    QRadioButton* sixteen = t.option("optZB_1");
    sixteen->setFocus();
    // Space checks the focused radio button, so the switch is made by keyboard as an operator
    // would make it.
    QTest::keyClick(sixteen, Qt::Key_Space);
    QCOMPARE(t.copy.Analyzer.InputModule, 1);
    // The 16-channel module reaches only 10000 Hz, so the switch lowers the stored frequency and
    // takes the 20000 entry off the list, leaving ten of eleven.
    QCOMPARE(t.copy.Analyzer.AnalysisFrequency, 10000.0);
    QCOMPARE(t.list("combo2_1")->count(), 10);
    QCOMPARE(t.list("combo2_1")->currentText(), QString("10000"));
    // T = 2048 / 25600 = 0.08 s: 1500 to 122880 RPM, 12.5 Hz.
    QCOMPARE(t.note(), Note("1500. - 122880.", ".0800", ".0800", "12.50"));

    QRadioButton* eight = t.option("optZB_0");
    eight->setFocus();
    QTest::keyClick(eight, Qt::Key_Space);
    QCOMPARE(t.copy.Analyzer.InputModule, 0);
    QCOMPARE(t.list("combo2_1")->count(), 11);
    QCOMPARE(t.list("combo2_1")->itemText(10), QString("20000"));
    // Going back offers 20000 again but doesn't restore it: the frequency stays at the lowered
    // 10000 until the operator chooses another.
    QCOMPARE(t.copy.Analyzer.AnalysisFrequency, 10000.0);
    QCOMPARE(t.list("combo2_1")->currentText(), QString("10000"));
}

void AcquisitionTabTest::planeListFollowsTheChannelTypes() {
    Tab t;
    QComboBox* planes = t.list("cmbNPlanes");
    // Channel types changed on the other tab: the tab is shown again from the copy.
    t.setTypes({kTach, kAccelerometer, kVelocity, kUnused, kXProbe});
    t.tab->ShowFromCopy();
    // Of the five types set, tach and unused don't count, which leaves accelerometer, velocity and
    // X probe: three entries.
    QCOMPARE(t.items("cmbNPlanes"), (QStringList{" 1", " 2", " 3"}));
    QCOMPARE(planes->currentText(), QString(" 1"));

    planes->setFocus();
    // One step down from " 1" picks the second entry, and the count is stored at once, as with the
    // averages list.
    QTest::keyClick(planes, Qt::Key_Down);
    QCOMPARE(t.copy.Log.PlaneCount, int16_t(2));
    t.type(planes, "3");
    QTest::keyClick(planes, Qt::Key_Return);
    QCOMPARE(t.copy.Log.PlaneCount, int16_t(3));
    // The typed "3" is rewritten with the leading space, the form the list entries have.
    QCOMPARE(planes->currentText(), QString(" 3"));
    // The upper limit is the number of response channels, so 4 is refused while three are set, and
    // the message names 3.
    t.type(planes, "4");
    QTest::keyClick(planes, Qt::Key_Return);
    QCOMPARE(t.texts(), (std::vector<std::string>{"Invalid Value Entered.\n"
                                                  "1 < Number of Balance Planes < 3"}));
    QCOMPARE(t.copy.Log.PlaneCount, int16_t(3));
    QCOMPARE(planes->currentText(), QString(" 3"));

    // No response channel and no plane count: an empty list showing 0.
    t.setTypes({kTach});
    // The count has to be cleared too. The 3 left from above would otherwise be shown as it is,
    // since a count beyond the list is not cut when shown.
    t.copy.Log.PlaneCount = 0;
    t.tab->ShowFromCopy();
    QCOMPARE(planes->count(), 0);
    QCOMPARE(planes->currentText(), QString("0"));
}

void AcquisitionTabTest::commitStoresWhatIsStillBeingTyped() {
    Tab t;
    t.type(t.edit("txtLowFreq_1"), "25");
    t.type(t.list("combo2_2"), "7");
    // The averages box still has the focus and saw no Return, so its 7 is only text so far and the
    // copy keeps 1.
    QCOMPARE(t.copy.Analyzer.Averages, int16_t(1));
    // Typing in the averages box left the cutoff box, which took its entry then.
    QCOMPARE(t.copy.Analyzer.LowCutoffDouble, 25.0f);
    // Commit takes the entry of the box still being edited, which no focus change has handed over
    // yet.
    t.tab->Commit();
    QCOMPARE(t.copy.Analyzer.Averages, int16_t(7));
    // 7 * 0.8 s
    QCOMPARE(t.note(), Note("150. - 12288.", ".8000", "5.600", "1.250"));

    // An entry still open when the dialog saves is checked like any other.
    t.type(t.edit("txtLowFreq_0"), "1001");
    t.tab->Commit();
    QCOMPARE(t.texts(), (std::vector<std::string>{"Invalid Cutoff Frequency (Hz)\n"
                                                  "0. < Value < 1000."}));
    // The refusal during Commit restores the stored 5 in copy and box, just as leaving the box
    // would.
    QCOMPARE(t.copy.Analyzer.LowCutoffSingle, 5.0f);
    QCOMPARE(t.edit("txtLowFreq_0")->text(), QString("5.0"));
    // Nothing pending: nothing is checked again.
    t.tab->Commit();
    // The refused 1001 is no longer pending after the first Commit, so the second adds no message
    // and the count stays at one.
    QCOMPARE(t.log.messages.size(), std::size_t(1));
}

void AcquisitionTabTest::acquisitionOnShutsTheBoxesItWasSetUpWith() {
    for (const bool acquiring : {false, true}) {
        // 20000 Hz is needed here: it is above the 16-channel limit, so that module's option is
        // the one acquisition has to shut.
        Tab t(acquiring, 20000);
        for (const char* shut : {"combo2_0", "combo2_1", "combo2_3"})
            QCOMPARE(t.list(shut)->isEnabled(), !acquiring);
        // Averages, planes and cutoffs stay open in both passes, so they can still be changed
        // during acquisition.
        QVERIFY(t.list("combo2_2")->isEnabled());
        QVERIFY(t.list("cmbNPlanes")->isEnabled());
        QVERIFY(t.edit("txtLowFreq_0")->isEnabled());
        QVERIFY(t.edit("txtLowFreq_1")->isEnabled());
        QVERIFY(t.option("optZB_0")->isEnabled());
        // The 16-channel module would bring the running 20000 Hz down.
        QCOMPARE(t.option("optZB_1")->isEnabled(), !acquiring);
    }
    // At 5000 Hz both modules reach the frequency, so the switch would leave the running
    // acquisition's frequency alone and stays open.
    Tab below(true, 5000);
    QVERIFY(below.option("optZB_1")->isEnabled());
}

// QTEST_MAIN supplies main() with the application object the widgets need. The class is declared
// in a source file, so its generated moc code has to be included below it.
QTEST_MAIN(AcquisitionTabTest)
#include "acquisition_tab_test.moc"
