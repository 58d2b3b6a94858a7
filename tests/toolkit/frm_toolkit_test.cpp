// The toolkit dialog: its boxes, unit selectors, results and reopening.

#include "toolkit/frm_toolkit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>
#include <memory>
#include <utility>
#include <vector>

using namespace veltrim;

namespace {

struct Message {
    std::string text;
    std::string title;
};

// A shown, active dialog whose message boxes are recorded instead of opened.
struct Dialog {
    explicit Dialog(ToolkitSettings& settings)
        : window(std::make_unique<frmToolkit>(settings, nullptr)) {
        window->showMessage = [this](const std::string& text, const std::string& title) {
            messages.push_back({text, title});
        };
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    QLineEdit* box(const char* name) const { return window->findChild<QLineEdit*>(name); }
    QString label(const char* name) const { return window->findChild<QLabel*>(name)->text(); }
    QComboBox* selector(const char* name) const { return window->findChild<QComboBox*>(name); }

    std::unique_ptr<frmToolkit> window;
    std::vector<Message> messages;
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
    QCOMPARE(d.label("TW_lblWeight"), QString("LBS"));
    // R = 8 / 2.54 in: 1.0898 * 2.54 = 2.768
    QCOMPARE(d.label("TW_lblResult"), QString("2.768 oz"));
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
}

QTEST_MAIN(FrmToolkitTest)
#include "frm_toolkit_test.moc"
