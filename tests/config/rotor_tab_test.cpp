// The configuration dialog's "Rotor" tab worked as an operator works it, its boxes found by their
// accessible names: rotor data saved there reach the balance weights window and the printed
// report at once, Cancel keeps the old ones, and a refused box is named and given the focus.

#include "config/rotor_tab.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

#include "app/job_rig.h"
#include "report/balance_report_content.h"

using namespace veltrim;
using test::JobRig;

namespace {

template <typename T>
T* Named(QWidget* dialog, const QString& name) {
    for (T* box : dialog->findChildren<T*>()) {
        if (box->accessibleName() == name) return box;
    }
    return nullptr;
}

// Types into the box of that name on the Rotor tab, over what it held.
void Type(frmConfig* dialog, const QString& name, const QString& text) {
    auto* box = Named<QLineEdit>(dialog, name);
    QVERIFY2(box, qPrintable(name));
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

// Chooses a list's entry with the arrow keys, as from the keyboard.
void Choose(frmConfig* dialog, const QString& name, const QString& entry) {
    auto* box = Named<QComboBox>(dialog, name);
    QVERIFY2(box, qPrintable(name));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < box->count() && box->currentText() != entry; ++i) {
        QTest::keyClick(box, Qt::Key_Down);
    }
    QCOMPARE(box->currentText(), entry);
}

void ShowRotorTab(frmConfig* dialog) {
    auto* tabs = dialog->findChild<QTabWidget*>("SSTab1");
    QCOMPARE(tabs->tabText(2), QString("Rotor"));
    tabs->setCurrentIndex(2);
}

// One plane watched by two sensors, worked through its trim run; acquisition off after it.
void WorkAJobToItsTrimSolution(JobRig& rig) {
    QVERIFY(test::EditConfigurationAndSave(rig.window.get(), [](frmConfig* dialog) {
        test::StepChannelType(dialog, 2, Qt::Key_Up, 6);  // unused -> acceleration
    }));
    rig.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));
    rig.StartAndTakeInitialRun();
    JobRig::TypeInCell(rig.FirstWindow(), 0, 1,
                       QString::number(SuggestedTrialWeight(BuiltInRotor(), 1), 'f', 2));
    rig.StepOn();
    rig.TakeRunAndStepOn();  // the trial run, then the trial solution
    rig.StepOn();
    rig.TakeRunAndStepOn();  // the trim run, then the trim solution
    QCOMPARE(rig.g.SolutionValid, kTrue);
    QCOMPARE(rig.g.TrimMode, kTrue);
    rig.Click("CWButton1");
    QVERIFY(rig.RunUntil([&] { return !rig.window->Cycle().Busy(); }));
}

// Opens Edit > Tavrix... and lets `work` act on the dialog, which it leaves open or closes.
bool WithDialog(JobRig& rig, const std::function<void(frmConfig*)>& work) {
    bool reached = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<frmConfig*>(QApplication::activeModalWidget());
        if (!dialog) return;
        reached = true;
        work(dialog);
        if (dialog->isVisible()) dialog->reject();
    });
    rig.window->findChild<QAction*>("mnuEditTavrix")->trigger();
    return reached;
}

// The quality label's text without the word joiners that keep its numbers whole.
QString QualityOf(JobRig& rig) {
    return JobRig::Control<QLabel>(rig.FirstWindow(), "lblQuality")->text().remove(QChar(0x2060));
}

}  // namespace

class RotorTabTest : public QObject {
    Q_OBJECT

  private slots:
    void RotorDataSavedOnTheTabReachTheWindowsAndTheReportAndCancelKeepsThem() {
        JobRig rig;
        WorkAJobToItsTrimSolution(rig);
        auto* quality = JobRig::Control<QLabel>(rig.FirstWindow(), "lblQuality");
        QVERIFY(quality->isHidden());  // no rotor data yet

        QVERIFY(WithDialog(rig, [](frmConfig* dialog) {
            ShowRotorTab(dialog);
            Type(dialog, "Rotor mass", "120");
            Choose(dialog, "Mass unit", "kg");
            Choose(dialog, "Balance quality grade", "G 6.3");
            Type(dialog, "Service speed", "1800");
            Type(dialog, "Plane 1 correction radius", "150");
            Type(dialog, "Customer", "Northfield Mills");
            Type(dialog, "Tag", "F-103");
            dialog->findChild<QPushButton*>("cmdOK")->click();
            QVERIFY(!dialog->isVisible());
        }));
        QVERIFY(rig.messages.texts.empty());
        // 9549 * 6.3 * 120 / 1800 = 4010.6 g mm, all of it on the one plane.
        const QString heading = QString::fromUtf8(
            "Balance quality G 6.3 at 1800 RPM, rotor 120.0 kg: permissible residual unbalance "
            "4011");
        QVERIFY(!quality->isHidden());
        QVERIFY2(
            QualityOf(rig).startsWith(heading + QChar(0xA0) + QString::fromUtf8("g\u00B7mm\n")),
            qPrintable(QualityOf(rig)));
        const BalanceReportContent report =
            MakeBalanceReportContent(rig.g, rig.window->Job().Calcs());
        QVERIFY(!report.quality.empty());
        QVERIFY2(QString::fromStdString(report.quality[0]).startsWith(heading),
                 report.quality[0].c_str());
        const std::string kept = [&] {
            const std::vector<uint8_t> bytes = test::ReadBytes(rig.g.ProjectPath + ".rotor.json");
            return std::string(bytes.begin(), bytes.end());
        }();
        QVERIFY2(kept.find("\"customer\": \"Northfield Mills\"") != std::string::npos,
                 kept.c_str());
        QVERIFY(kept.find("\"grade\": 6.3") != std::string::npos);

        // Cancel, with Esc, after changing every kind of box: nothing changes, nothing is saved.
        const std::optional<RotorData> before = rig.g.Rotor;
        QVERIFY(WithDialog(rig, [](frmConfig* dialog) {
            ShowRotorTab(dialog);
            QCOMPARE(Named<QLineEdit>(dialog, "Rotor mass")->text(), QString("120"));
            QCOMPARE(Named<QLineEdit>(dialog, "Customer")->text(), QString("Northfield Mills"));
            Type(dialog, "Rotor mass", "200");
            Choose(dialog, "Plane 1 radius unit", "in");
            Type(dialog, "Customer", "Someone else");
            QTest::keyClick(dialog, Qt::Key_Escape);
            QVERIFY(!dialog->isVisible());
        }));
        QCOMPARE(rig.g.Rotor, before);
        QCOMPARE(rig.g.Parties.customer, std::string("Northfield Mills"));
        const std::vector<uint8_t> after = test::ReadBytes(rig.g.ProjectPath + ".rotor.json");
        QCOMPARE(std::string(after.begin(), after.end()), kept);

        // Min-Max on show: alarm limits saved on the tab work it again at once. Channel 2 held
        // to a limit ten thousand times tighter than channel 3's is brought nearer 0.
        JobRig::Control<QRadioButton>(rig.FirstWindow(), "optMethod_1")->click();
        const auto predictedOnChannel2 = [&] {
            const QString text = JobRig::Control<QLabel>(rig.FirstWindow(), "lblPredicted")->text();
            const int at = text.indexOf("Ch 2:  ");
            return at < 0 ? -1.0 : text.mid(at + 7).section(' ', 0, 0).toDouble();
        };
        const double unweighted = predictedOnChannel2();
        QVERIFY(unweighted > 0);
        QVERIFY(WithDialog(rig, [](frmConfig* dialog) {
            ShowRotorTab(dialog);
            Type(dialog, "Ch 2 alarm limit", "0.01");
            Type(dialog, "Ch 3 alarm limit", "100");
            dialog->findChild<QPushButton*>("cmdOK")->click();
        }));
        QCOMPARE(rig.g.Rotor->alarmLimits, (std::vector<double>{0.01, 100}));
        QVERIFY2(predictedOnChannel2() < unweighted / 2,
                 qPrintable(QString("%1 against %2").arg(predictedOnChannel2()).arg(unweighted)));
    }

    // A radius in inches: the permissible unbalance in oz·in too, 4010.6 g mm / (28.35 g/oz *
    // 25.4 mm/in) = 5.570 oz in.
    void ARadiusInInchesGivesOunceInches() {
        JobRig rig;
        WorkAJobToItsTrimSolution(rig);
        QVERIFY(WithDialog(rig, [](frmConfig* dialog) {
            ShowRotorTab(dialog);
            Type(dialog, "Rotor mass", "120");
            Choose(dialog, "Balance quality grade", "G 6.3");
            Type(dialog, "Service speed", "1800");
            Type(dialog, "Plane 1 correction radius", "6");
            Choose(dialog, "Plane 1 radius unit", "in");
            Choose(dialog, "Plane 1 weight unit", "oz");
            dialog->findChild<QPushButton*>("cmdOK")->click();
        }));
        QVERIFY(rig.g.Rotor);
        QCOMPARE(rig.g.Rotor->planes[0].radiusMm, 152.4);
        QCOMPARE(rig.g.Rotor->planes[0].weightUnit, CorrectionWeightUnit::Ounce);
        const QString ounceInches = QString::fromUtf8("(5.570\u00A0oz\u00B7in)");
        QVERIFY2(QualityOf(rig).count(ounceInches) == 2, qPrintable(QualityOf(rig)));
        // Opened again, the tab shows the radius as typed.
        QVERIFY(WithDialog(rig, [](frmConfig* dialog) {
            ShowRotorTab(dialog);
            QCOMPARE(Named<QLineEdit>(dialog, "Plane 1 correction radius")->text(), QString("6"));
            QCOMPARE(Named<QComboBox>(dialog, "Plane 1 radius unit")->currentText(), QString("in"));
        }));
    }

    // A refused box: its caption in the message, the dialog open on the Rotor tab with the box
    // focused, and nothing saved; the channel and analyzer settings are not saved either.
    void ARefusedBoxIsNamedAndFocused() {
        JobRig rig;
        const int16_t responses = rig.g.Log.ResponseCount;
        QVERIFY(WithDialog(rig, [&](frmConfig* dialog) {
            ShowRotorTab(dialog);
            Type(dialog, "Rotor mass", "heavy");
            Choose(dialog, "Balance quality grade", "G 2.5");
            Type(dialog, "Plane 1 correction radius", "150");
            test::StepChannelType(dialog, 2, Qt::Key_Up, 6);  // a second response channel
            dialog->findChild<QPushButton*>("cmdOK")->click();
            QVERIFY(dialog->isVisible());
            QCOMPARE(rig.messages.texts.size(), std::size_t(1));
            QCOMPARE(rig.messages.texts[0], std::string("Rotor mass: the value is not a number."));
            QCOMPARE(dialog->findChild<QTabWidget*>("SSTab1")->currentIndex(), 2);
            QCOMPARE(dialog->focusWidget(), Named<QLineEdit>(dialog, "Rotor mass"));

            // The new channel's limit is asked for once another's is given.
            Type(dialog, "Rotor mass", "120");
            Type(dialog, "Ch 2 alarm limit", "0.5");
            dialog->findChild<QPushButton*>("cmdOK")->click();
            QVERIFY(dialog->isVisible());
            QCOMPARE(rig.messages.texts.size(), std::size_t(2));
            QCOMPARE(rig.messages.texts[1],
                     std::string("Ch 3 alarm limit: needed as well: each response channel has "
                                 "its limit, or none has."));
            QCOMPARE(dialog->focusWidget(), Named<QLineEdit>(dialog, "Ch 3 alarm limit"));
        }));
        QVERIFY(!rig.g.Rotor);
        QCOMPARE(rig.g.Log.ResponseCount, responses);
    }

    // A rotor data file refused on opening is never saved over: the tab says why and takes
    // nothing, and Save keeps the file as it is.
    void ARefusedRotorDataFileIsOnlyShown() {
        JobRig rig;
        const std::string file = rig.g.ProjectPath + ".rotor.json";
        const std::vector<uint8_t> damaged = {'{', '"', 'r'};
        test::WriteBytes(file, damaged);
        QVERIFY(rig.window->Job().OpenProject(rig.g.ProjectPath, false));
        QCOMPARE(rig.messages.texts.size(), std::size_t(1));
        rig.messages.texts.clear();
        QVERIFY(WithDialog(rig, [](frmConfig* dialog) {
            ShowRotorTab(dialog);
            auto* note = dialog->findChild<QLabel*>("lblRotorRefused");
            QVERIFY(note);
            QVERIFY(note->text().contains("was refused when the project was opened"));
            QVERIFY(!Named<QLineEdit>(dialog, "Rotor mass")->isEnabled());
            QVERIFY(!Named<QLineEdit>(dialog, "Customer")->isEnabled());
            dialog->findChild<QPushButton*>("cmdOK")->click();
            QVERIFY(!dialog->isVisible());
        }));
        QCOMPARE(rig.messages.texts, std::vector<std::string>{});
        QCOMPARE(test::ReadBytes(file), damaged);
    }
};

QTEST_MAIN(RotorTabTest)
#include "rotor_tab_test.moc"
