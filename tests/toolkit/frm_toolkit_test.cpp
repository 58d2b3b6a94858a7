// The toolkit dialog: its boxes, unit selectors, results and reopening.

#include "toolkit/frm_toolkit.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <utility>
#include <vector>

#include "toolkit/message_log.h"
#include "widgets/qt_messages.h"

using namespace veltrim;

namespace {

// A shown, active dialog whose messages are logged instead of shown.
struct Dialog {
    explicit Dialog(ToolkitSettings& settings)
        : window(std::make_unique<frmToolkit>(settings, log, nullptr)) {
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    QLineEdit* box(const char* name) const { return window->findChild<QLineEdit*>(name); }
    QString label(const char* name) const { return window->findChild<QLabel*>(name)->text(); }
    QComboBox* selector(const char* name) const { return window->findChild<QComboBox*>(name); }
    void showTab(int tab) const { window->findChild<QTabWidget*>("SSTab1")->setCurrentIndex(tab); }
    // Types text into a box that holds the focus, replacing its selected text, and leaves it.
    void enter(const char* name, const char* text) const {
        QLineEdit* edit = box(name);
        edit->setFocus();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    test::MessageLog log;
    std::unique_ptr<frmToolkit> window;
    std::vector<test::LoggedMessage>& messages = log.messages;
};

QString Utf8(const char* text) { return QString::fromUtf8(text); }

}  // namespace

class FrmToolkitTest : public QObject {
    Q_OBJECT

  private slots:
    void frameAndTabs();
    void defaultResults();
    void refusedEntryRestoresTextAndKeepsFocus();
    void acceptedAngleIsReformattedAndRecalculated();
    void lengthUnitRelabelsWithoutTouchingBoxes();
    void reopeningKeepsUnitsAndRestoresDefaults();
    void splitWeights();
    void chordAngleArcSelectors();
    void stockLayoutAndMaterial();
    void drillAndArcWeight();
    void stockZeroEntryKeepsTheResult();
    void weightUnitRecalculatesEveryWeight();
    void rotorWeightUnitIsSharedAndKept();
    void vectorListGrowsAndClears();
    void ownRefusalKeepsTheTabAndReturningShowsTheFirst();
};

void FrmToolkitTest::frameAndTabs() {
    ToolkitSettings settings;
    Dialog d(settings);
    QCOMPARE(d.window->windowTitle(), QString("Balance Toolkit"));
    QVERIFY(d.window->isWindow());
    QVERIFY(!d.window->isModal());
    auto* tabs = d.window->findChild<QTabWidget*>("SSTab1");
    const QStringList captions = {
        "Trial  Wt Calc", "Split Weights",  "Resolving Wts", "Chrd-Ang-Arc",  "Runout Subtract",
        "Cntrfgl Force",  "Unbalance Tol.", "Stock Wts.",    "Drill Bit Wt.", "Arc Weight"};
    QCOMPARE(tabs->count(), 10);
    for (int tab = 0; tab < 10; ++tab) QCOMPARE(tabs->tabText(tab), captions[tab]);

    // "Force EU" shows on tab 5 only, "Material" on tabs 7 and 8 only.
    auto frameOf = [&](const char* selector) { return d.selector(selector)->parentWidget(); };
    QCOMPARE(tabs->currentIndex(), 0);
    QVERIFY(!frameOf("cmbForceEU")->isVisible());
    QVERIFY(!frameOf("cmbMaterial")->isVisible());
    QVERIFY(frameOf("cmbWtEU")->isVisible());
    tabs->setCurrentIndex(5);
    QVERIFY(frameOf("cmbForceEU")->isVisible());
    QCOMPARE(QApplication::focusWidget(), d.box("CF_txtWeight"));
    tabs->setCurrentIndex(7);
    QVERIFY(!frameOf("cmbForceEU")->isVisible());
    QVERIFY(frameOf("cmbMaterial")->isVisible());
    QVERIFY(frameOf("cmbLenEU")->isVisible());
    QCOMPARE(d.selector("cmbLenEU")->toolTip(), QString("Select either IN or CM"));
    QCOMPARE(d.box("TW_txtRPM")->toolTip(), QString("Enter Rotor Speed (RPM)"));
}

// Worked by hand from the defaults (ounces, inches, pound-force, grade 2.5).
void FrmToolkitTest::defaultResults() {
    ToolkitSettings settings;
    Dialog d(settings);
    QCOMPARE(d.box("TW_txtRadius")->text(), QString("8.000"));
    // 0.05 * 1000 / (1.8^2 * 1.77) / 8 = 1.0898
    QCOMPARE(d.label("TW_lblResult"), QString("1.090 oz"));
    // 4 at 80 less 2 at 60: 2.2282 at 97.7
    QCOMPARE(d.label("RS_lblCA"), QString("2.228"));
    QCOMPARE(d.label("RS_lblCP"), Utf8("  098\xC2\xB0"));
    QCOMPARE(d.label("RS_lblUncomp"), Utf8("\xC2\xB0"));
    // 5.7348 * 8 * 10 = 458.78
    QCOMPARE(d.label("CF_lblForce"), QString("458.8 LBS"));
    // 1000 * 5.9 * 2.5 / 3600 = 4.0972, and 0.4 of it
    QCOMPARE(d.label("UT_lblUpper"), QString("Upper Limit Rigid Frames:  4.097 oz-in"));
    QCOMPARE(d.label("UT_lblLower"), QString("Lower Limit Flexible Frames:  1.639 oz-in"));
    QCOMPARE(d.label("UT_lblBGrades"),
             QString("Turbines, Blowers, Machine Tools, Large and Medium Motors"));
    QCOMPARE(d.selector("cmbBalGrade")->currentText(), QString("2.5"));

    // Grams: 1.0898 * 28.375 = 30.92; newtons: 458.78 / 0.22481 = 2040.8.
    d.selector("cmbWtEU")->setCurrentIndex(1);
    QCOMPARE(d.label("TW_lblResult"), QString("30.92 gr"));
    d.selector("cmbWtEU")->setCurrentIndex(0);
    d.selector("cmbForceEU")->setCurrentIndex(1);
    QCOMPARE(d.label("CF_lblForce"), QString("2041. N"));
    // Grade 0.4 is 0.16 of grade 2.5: 0.6556 oz-in.
    d.selector("cmbBalGrade")->setCurrentIndex(5);
    QCOMPARE(d.label("UT_lblBGrades"),
             QString("Armatures and Shafts Of Precision Grinding Machines"));
    QCOMPARE(d.label("UT_lblUpper"), QString("Upper Limit Rigid Frames:  .6556 oz-in"));
    QCOMPARE(settings.BalanceGrade, 5);
}

void FrmToolkitTest::refusedEntryRestoresTextAndKeepsFocus() {
    ToolkitSettings settings;
    Dialog d(settings);
    QLineEdit* rpm = d.box("TW_txtRPM");
    rpm->setFocus();
    QCOMPARE(rpm->selectedText(), QString("1800."));
    rpm->setText("0");
    d.box("TW_txtRadius")->setFocus();

    QCOMPARE(d.messages.size(), std::size_t{1});
    QCOMPARE(d.messages[0].text, std::string("Invalid Data\r\nRPM > 0."));
    QCOMPARE(d.messages[0].title, std::string("Invalid Data"));
    QCOMPARE(d.messages[0].icon, MessageIcon::Exclamation);
    QCOMPARE(rpm->text(), QString("1800."));
    QCOMPARE(QApplication::focusWidget(), rpm);
    QCOMPARE(rpm->selectedText(), QString("1800."));
    QCOMPARE(d.label("TW_lblResult"), QString("1.090 oz"));

    // A box that fails only below 0 takes 0 and recalculates: a rotor of 0 LBS needs no weight.
    QLineEdit* weight = d.box("TW_txtWeight");
    weight->setFocus();
    weight->setText("0");
    QTest::keyClick(weight, Qt::Key_Return);
    QCOMPARE(d.messages.size(), std::size_t{1});
    QVERIFY(!weight->hasFocus());
    QCOMPARE(d.label("TW_lblResult"), QString(" 0.00 oz"));
}

void FrmToolkitTest::acceptedAngleIsReformattedAndRecalculated() {
    ToolkitSettings settings;
    Dialog d(settings);
    d.window->findChild<QTabWidget*>("SSTab1")->setCurrentIndex(4);
    QLineEdit* phase = d.box("RS_txtUncompP");
    phase->setFocus();
    QCOMPARE(phase->selectedText(), QString("  080"));
    QTest::keyClicks(phase, "190");  // replaces the selected text
    QCOMPARE(phase->text(), QString("190"));
    QTest::keyClick(phase, Qt::Key_Enter);
    QVERIFY(d.messages.empty());
    QCOMPARE(phase->text(), QString("  190"));
    // 4 at 190 less 2 at 60: x = -3.939 - 1 = -4.939, y = -0.695 - 1.732 = -2.427 -> 5.503 at 206
    QCOMPARE(d.label("RS_lblCA"), QString("5.503"));
    QCOMPARE(d.label("RS_lblCP"), Utf8("  206\xC2\xB0"));

    phase->setFocus();
    phase->setText("45.6");
    d.box("RS_txtSlowRollA")->setFocus();
    QCOMPARE(phase->text(), QString("  046"));
}

void FrmToolkitTest::lengthUnitRelabelsWithoutTouchingBoxes() {
    ToolkitSettings settings;
    Dialog d(settings);
    QStringList before;
    for (auto* box : d.window->findChildren<QLineEdit*>()) before << box->text();
    d.selector("cmbLenEU")->setCurrentIndex(1);
    QStringList after;
    for (auto* box : d.window->findChildren<QLineEdit*>()) after << box->text();
    QCOMPARE(after, before);
    QCOMPARE(settings.LengthEU, 1);
    QCOMPARE(d.label("TW_lblRadius"), QString("cm"));
    QCOMPARE(d.label("CF_lblRadius"), QString("cm"));
    QCOMPARE(d.selector("TW_cmbWeightEU")->currentText(), QString("LBS"));
    // R = 8 / 2.54 in: 1.0898 * 2.54 = 2.768
    QCOMPARE(d.label("TW_lblResult"), QString("2.768 oz"));
    for (const char* name : {"CAA_lblRadius", "EWA_lblLength", "FRS_lblWD1", "FRS_lblThickness2",
                             "DB_LBLdia1EU", "DB_LBLdepthEU"}) {
        QCOMPARE(d.label(name), QString("cm"));
    }
    // The angle is not converted: 2 * 10 * sin(15 degrees) = 5.1764, now in centimetres.
    QCOMPARE(d.label("CAA_lblFind"), QString("\nChord: 5.176 cm"));
}

void FrmToolkitTest::reopeningKeepsUnitsAndRestoresDefaults() {
    ToolkitSettings settings;
    {
        Dialog d(settings);
        d.selector("cmbWtEU")->setCurrentIndex(1);
        d.selector("cmbLenEU")->setCurrentIndex(1);
        d.selector("cmbBalGrade")->setCurrentIndex(0);
        QLineEdit* radius = d.box("TW_txtRadius");
        radius->setFocus();
        radius->setText("16");
        d.box("TW_txtWeight")->setFocus();
        QCOMPARE(radius->text(), QString("16.00"));
    }
    const ToolkitSettings kept = settings;
    Dialog d(settings);
    QCOMPARE(settings, kept);
    QCOMPARE(d.selector("cmbWtEU")->currentText(), QString("gr"));
    QCOMPARE(d.selector("cmbLenEU")->currentText(), QString("cm"));
    QCOMPARE(d.selector("cmbBalGrade")->currentText(), QString("40"));
    QCOMPARE(d.box("TW_txtRadius")->text(), QString("8.000"));
    QCOMPARE(d.label("TW_lblRadius"), QString("cm"));
    QCOMPARE(d.label("CF_lblWeight"), QString("gr"));
    QCOMPARE(d.label("UT_lblBGrades"), QString("Car Wheels and Rims"));
    // The drill boxes start from the centimetre defaults when the dialog opens in centimetres.
    QCOMPARE(d.box("DB_txtDIA1")->text(), QString("1.000"));
    QCOMPARE(d.box("DB_txtWT")->text(), QString("10.00"));
    QCOMPARE(d.box("DB_txtDepth")->text(), QString("2.000"));
}

void FrmToolkitTest::splitWeights() {
    ToolkitSettings settings;
    Dialog d(settings);
    d.showTab(1);
    QCOMPARE(QApplication::focusWidget(), d.box("SW_txtWeight1"));
    // 100 sin 30 / sin 45 = 70.71 and 100 sin 15 / sin 45 = 36.60, by either method.
    QCOMPARE(d.label("SW_lblNear"), QString("70.71 oz"));
    QCOMPARE(d.label("SW_lblFar"), QString("36.60 oz"));
    QCOMPARE(d.label("SW_lblLower"), QString("70.71 oz"));
    QCOMPARE(d.label("SW_lblUpper"), QString("36.60 oz"));
    QCOMPARE(d.label("SW_lblSpreadAngle"), Utf8("\xC2\xB0"));

    // The closest angle must stay below the spread angle.
    d.enter("SW_txtClosestAngle", "50");
    QCOMPARE(d.messages.size(), std::size_t{1});
    QCOMPARE(d.messages[0].text, std::string("Invalid Data\r\nAngle < Spread Angle"));
    QCOMPARE(d.box("SW_txtClosestAngle")->text(), QString("  015"));

    // Effect 40 between 0 and 45: 100 sin 5 / sin 45 = 12.33 low, 100 sin 40 / sin 45 = 90.90 up.
    d.enter("SW_txtEffectAngle", "40");
    QCOMPARE(d.label("SW_lblLower"), QString("12.33 oz"));
    QCOMPARE(d.label("SW_lblUpper"), QString("90.90 oz"));
    // The same upper and lower angle is reported and leaves the results alone.
    d.enter("SW_txtLowerAngle", "45");
    QCOMPARE(d.messages.back().text, std::string("Upper and Lower Angles cannot be the same."));
    QCOMPARE(d.messages.back().title, std::string("Calculating weight distribution...."));
    QCOMPARE(d.messages.back().icon, MessageIcon::Information);
    QCOMPARE(d.label("SW_lblUpper"), QString("90.90 oz"));
}

void FrmToolkitTest::chordAngleArcSelectors() {
    ToolkitSettings settings;
    Dialog d(settings);
    d.showTab(3);
    QCOMPARE(QApplication::focusWidget(), d.box("CAA_txtRadius"));
    QCOMPARE(d.selector("CAA_cboGiven")->currentText(), QString("Angle"));
    QCOMPARE(d.label("CAA_lblAname"), QString("Enter Angle:"));
    // 2 * 10 * sin(15 degrees) = 5.1764; the arc of 30 degrees is 10 * pi / 6 = 5.2360.
    QCOMPARE(d.label("CAA_lblFind"), QString("\nChord: 5.176 in"));
    d.selector("CAA_cboFind")->setCurrentIndex(1);
    QCOMPARE(d.label("CAA_lblFind"), QString("\nArc: 5.236 in"));

    // Given a chord, the box reads a length and the angle is searched for; a chord of 30 is
    // longer than the diameter, so the search runs out at 180.
    d.selector("CAA_cboGiven")->setCurrentIndex(1);
    QStringList finds;
    for (int i = 0; i < d.selector("CAA_cboFind")->count(); ++i)
        finds << d.selector("CAA_cboFind")->itemText(i);
    QCOMPARE(finds, (QStringList{"Angle", "Arc"}));
    QCOMPARE(d.box("CAA_txtAngLen")->text(), QString("30.00"));
    QCOMPARE(d.box("CAA_txtAngLen")->toolTip(), QString("Enter Length"));
    QCOMPARE(d.label("CAA_lblAname"), QString("Enter Chord:"));
    QCOMPARE(d.label("CAA_lblAngLen"), QString("in"));
    QCOMPARE(d.label("CAA_lblFind"), Utf8("\nAngle:   180\xC2\xB0"));
    // A length box takes 12.5 as it is, where an angle box would round it.
    d.enter("CAA_txtAngLen", "12.5");
    QCOMPARE(d.box("CAA_txtAngLen")->text(), QString("12.50"));
}

void FrmToolkitTest::stockLayoutAndMaterial() {
    ToolkitSettings settings;
    {
        Dialog d(settings);
        d.showTab(7);
        QVERIFY(d.selector("cmbMaterial")->parentWidget()->isVisible());
        // Steel, 2 x 0.5 in: 16 / (2 * 0.5 * 4.5056) = 3.551 in; 3.53 * 2 * 0.5 * 4.5056 = 15.90
        // oz.
        QVERIFY(d.label("FRS_lblLengthResults").startsWith("Length:       3.551 in\n\nWeight:"));
        QVERIFY(d.label("FRS_lblWeightResults").startsWith("Weight:       15.90 oz\n\nLength:"));
        d.selector("cmbStockType")->setCurrentIndex(1);
        QVERIFY(!d.box("FRS_txtThickness")->isVisible());
        QCOMPARE(d.box("FRS_txtWD1")->toolTip(), QString("Enter Stock Diameter"));
        // Round, 2 in across: 3.53 * pi * 4 / 4 * 4.5056 = 49.97 oz.
        QVERIFY(d.label("FRS_lblWeightResults").startsWith("Weight:       49.97 oz"));
        // Aluminum: 49.97 * 1.5815 / 4.5056 = 17.54 oz.
        d.selector("cmbMaterial")->setCurrentIndex(1);
        QVERIFY(d.label("FRS_lblWeightResults").startsWith("Weight:       17.54 oz"));
        QVERIFY(d.label("FRS_lblWeightResults").endsWith("Material:     Aluminum"));
    }
    // Reopened, the selector shows "Round" while the tab keeps its flat layout.
    Dialog d(settings);
    d.showTab(7);
    QCOMPARE(d.selector("cmbStockType")->currentText(), QString("Round"));
    QVERIFY(d.box("FRS_txtThickness")->isVisible());
}

void FrmToolkitTest::drillAndArcWeight() {
    ToolkitSettings settings;
    Dialog d(settings);
    d.showTab(8);
    // A 0.5 in bit in steel removing 1 oz goes 1.2305 in deep, point included.
    QVERIFY(d.label("DB_LBLcalcDepth").startsWith("Depth:      1.231 in\n\nDiameter:"));
    d.enter("DB_txtWT", "0");
    QCOMPARE(d.messages.back().text, std::string("Valid Range:  0 < Length < 1000"));
    QCOMPARE(d.messages.back().title, std::string("Invalid Range"));
    QCOMPARE(d.messages.back().icon, MessageIcon::Exclamation);
    // The point alone of a 0.5 in bit weighs 0.0443 oz; 0.04 oz stays in it, 0.1452 in deep.
    d.enter("DB_txtWT", ".04");
    QVERIFY(d.label("DB_LBLcalcDepth").startsWith("Depth:      .1452 in"));

    d.showTab(9);
    QCOMPARE(QApplication::focusWidget(), d.box("EWA_txtLength"));
    // 20 / 10 * 57.29 = 114.58 degrees; 100 * 360 sin(57.29) / (114.58 pi) = 84.15.
    QCOMPARE(d.label("EWA_lblResult1"),
             Utf8("Effective Weight:   84.15 oz\n\nDegrees of Arc:       115\xC2\xB0"));
    // 40 / 10 * 57.29 = 229.16 degrees: the operator is told and still gets a result.
    const std::size_t before = d.messages.size();
    d.enter("EWA_txtLength", "40");
    QCOMPARE(d.messages.size(), before + 1);
    QCOMPARE(d.messages.back().text, Utf8("Arc is greater than 170\xC2\xB0").toStdString());
    QCOMPARE(d.messages.back().title, std::string("Calculating effect of weight added..."));
    QCOMPARE(d.messages.back().icon, MessageIcon::Information);
    QVERIFY(d.label("EWA_lblResult1").endsWith(Utf8("  229\xC2\xB0")));
    // A weight per length of 0 never reaches the desired effect; the dialog still answers.
    d.enter("EWA_txtWtPerLen", "0");
    QVERIFY(d.label("EWA_lblResult2").startsWith("Arc Length:"));
}

void FrmToolkitTest::stockZeroEntryKeepsTheResult() {
    ToolkitSettings settings;
    Dialog d(settings);
    d.showTab(7);
    // 0.000001 passes the size check but shows as " 0.00", which the calculator reads as a width
    // of 0: the operator is told, the weight box takes the focus and the result stays.
    const QString before = d.label("FRS_lblLengthResults");
    d.enter("FRS_txtWD1", "0.000001");
    QCOMPARE(d.box("FRS_txtWD1")->text(), QString(" 0.00"));
    QCOMPARE(d.messages.size(), std::size_t{1});
    QCOMPARE(d.messages[0].text, std::string("\r\nWidth cannot be zero!"));
    QCOMPARE(d.messages[0].title, std::string("Calculating length of flat stock..."));
    QCOMPARE(d.messages[0].icon, MessageIcon::Exclamation);
    QCOMPARE(QApplication::focusWidget(), d.box("FRS_txtWeight"));
    QCOMPARE(d.box("FRS_txtWeight")->selectedText(), QString("16.00"));
    QCOMPARE(d.label("FRS_lblLengthResults"), before);
}

// Every result that shows a weight is worked out again in grams; the boxes keep their numbers.
// The rotor weight's unit: pounds by default with today's results; kg on either tab is kg on both,
// worked again, and kept for the next opening.
void FrmToolkitTest::rotorWeightUnitIsSharedAndKept() {
    ToolkitSettings settings;
    {
        Dialog d(settings);
        QCOMPARE(d.selector("UT_cmbWeightEU")->currentText(), QString("LBS"));
        QCOMPARE(d.selector("TW_cmbWeightEU")->accessibleName(), QString("Rotor Weight Unit"));
        QCOMPARE(d.label("TW_lblResult"), QString("1.090 oz"));
        d.selector("TW_cmbWeightEU")->setCurrentIndex(1);
        QCOMPARE(settings.RotorWeightEU, 1);
        QCOMPARE(d.selector("UT_cmbWeightEU")->currentText(), QString("kg"));
        // 1000 kg = 2204.62 lb: 110.23 / 5.7348 / 8 = 2.403 oz; 2204.62 * 5.9 * 2.5 / 3600.
        QCOMPARE(d.label("TW_lblResult"), QString("2.403 oz"));
        QCOMPARE(d.label("UT_lblUpper"), QString("Upper Limit Rigid Frames:  9.033 oz-in"));
        QCOMPARE(d.box("TW_txtWeight")->text(), QString("1000."));
    }
    Dialog d(settings);
    QCOMPARE(d.selector("TW_cmbWeightEU")->currentText(), QString("kg"));
    QCOMPARE(d.label("UT_lblLower"), QString("Lower Limit Flexible Frames:  3.613 oz-in"));
    d.selector("UT_cmbWeightEU")->setCurrentIndex(0);
    QCOMPARE(d.selector("TW_cmbWeightEU")->currentText(), QString("LBS"));
    QCOMPARE(d.label("TW_lblResult"), QString("1.090 oz"));
}

void FrmToolkitTest::weightUnitRecalculatesEveryWeight() {
    ToolkitSettings settings;
    Dialog d(settings);
    d.selector("cmbWtEU")->setCurrentIndex(1);
    QVERIFY(d.messages.empty());
    // 1.0898 oz x 28.375 = 30.92 gr.
    QCOMPARE(d.label("TW_lblResult"), QString("30.92 gr"));
    // Split and resultant weights stay in the unit they are entered in.
    QCOMPARE(d.label("SW_lblNear"), QString("70.71 gr"));
    QCOMPARE(d.label("SW_lblUpper"), QString("36.60 gr"));
    QCOMPARE(d.label("RW_lblResult"), Utf8("Total Weight:  0.00 gr\nAt Angle Of:   000\xC2\xB0"));
    // 8 gr is 8 / 28.375 oz: 5.7348 x 0.28194 x 10 = 16.17 LBS.
    QCOMPARE(d.label("CF_lblForce"), QString("16.17 LBS"));
    // 4.0972 oz-in x 28.375 = 116.26 gr-in.
    QCOMPARE(d.label("UT_lblUpper"), QString("Upper Limit Rigid Frames:  116.3 gr-in"));
    // 15.905 oz x 28.375 = 451.3 gr; the length frame's 16 is now grams.
    QVERIFY(d.label("FRS_lblWeightResults").startsWith("Weight:       451.3 gr"));
    QVERIFY(d.label("FRS_lblLengthResults").contains("Weight:       16.00 gr"));
    // 0.79607 oz x 28.375 = 22.59 gr; the depth frame's 1 is now a gram.
    QVERIFY(d.label("DB_LBLcalcWT").startsWith("Weight:     22.59 gr"));
    QVERIFY(d.label("DB_LBLcalcDepth").contains("Weight:     1.000 gr"));
    // The arc's effect is in the unit the weight is entered in: 84.15 gr.
    QVERIFY(d.label("EWA_lblResult1").startsWith("Effective Weight:   84.15 gr"));
    QVERIFY(d.label("EWA_lblResult2").contains("Weight of Arc:"));
    QVERIFY(d.label("EWA_lblResult2").contains(" gr\n"));
    QCOMPARE(d.box("CF_txtWeight")->text(), QString("8.000"));
}

void FrmToolkitTest::vectorListGrowsAndClears() {
    ToolkitSettings settings;
    Dialog d(settings);
    d.showTab(2);
    QLineEdit* firstWeight = d.window->findChild<QLineEdit*>("RW_txtWeight1");
    QCOMPARE(QApplication::focusWidget(), firstWeight);
    QTest::keyClicks(firstWeight, "10");
    QTest::keyClick(firstWeight, Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "0");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), d.window->findChild<QLineEdit*>("RW_txtWeight2"));
    QTest::keyClicks(QApplication::focusWidget(), "10");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "90");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(d.window->findChild<QLineEdit*>("RW_txtWeight3"));
    // 10 at 0 and 10 at 90: 14.14 at 45 degrees.
    QCOMPARE(d.label("RW_lblResult"), Utf8("Total Weight: 14.14 oz\nAt Angle Of:   045\xC2\xB0"));

    d.window->findChild<QPushButton*>("cmdClear")->click();
    QVERIFY(!d.window->findChild<QLineEdit*>("RW_txtWeight2"));
    QCOMPARE(firstWeight->text(), QString());
    QCOMPARE(d.label("RW_lblResult"), Utf8("Total Weight:  0.00 oz\nAt Angle Of:   000\xC2\xB0"));
}

// The dialog switches to its first tab when the operator comes back to it, but not when the box it
// opened itself to refuse an entry closes: with real boxes, as the program shows them.
void FrmToolkitTest::ownRefusalKeepsTheTabAndReturningShowsTheFirst() {
    ToolkitSettings settings;
    QtMessages messages;
    frmToolkit dialog(settings, messages, nullptr);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* tabs = dialog.findChild<QTabWidget*>("SSTab1");
    tabs->setCurrentIndex(5);  // "Cntrfgl Force"
    QLineEdit* rpm = dialog.findChild<QLineEdit*>("CF_txtRPM");
    rpm->setFocus();
    rpm->setText("0");
    QString refusal;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            refusal = box->text();
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    QTest::keyClick(rpm, Qt::Key_Tab);
    QCOMPARE(refusal, QString("Invalid Data\nRPM > 0."));
    // A desktop hands the activation back to the dialog when the box closes; this platform
    // does not, so the test does it.
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(tabs->currentIndex(), 5);
    QCOMPARE(rpm->text(), QString("1800."));
    QCOMPARE(QApplication::focusWidget(), rpm);

    // The operator works in another window and comes back: the first tab again.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(QApplication::focusWidget(), dialog.findChild<QLineEdit*>("TW_txtRadius"));
}

QTEST_MAIN(FrmToolkitTest)
#include "frm_toolkit_test.moc"
