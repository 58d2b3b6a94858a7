// The resultant-weight page: the growing vector list, the result, the sketch, the clear commands
// and the scroll bar.

#include "toolkit/resultant_vector_tab.h"

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>
#include <memory>
#include <vector>

#include "toolkit/message_log.h"

using namespace veltrim;

namespace {

// A shown, active page whose messages are logged instead of shown.
struct Page {
    Page() : tab(std::make_unique<ResultantVectorTab>(settings, log, nullptr)) {
        tab->show();
        QApplication::setActiveWindow(tab.get());
        QVERIFY(QTest::qWaitForWindowActive(tab.get()));
    }
    // Types a vector into row i the way the operator does: weight box, then angle box.
    void Type(int i, const char* weight, const char* angle) {
        tab->WeightBox(i)->setFocus();
        QTest::keyClicks(tab->WeightBox(i), weight);
        tab->AngleBox(i)->setFocus();
        QTest::keyClicks(tab->AngleBox(i), angle);
    }
    QString Result() const { return tab->findChild<QLabel*>("RW_lblResult")->text(); }
    QScrollBar* Scroll() const { return tab->findChild<QScrollBar*>("ScrollBar"); }
    QWidget* Widget(const char* name) const { return tab->findChild<QWidget*>(name); }
    QImage Sketch() const { return Widget("Picture1")->grab().toImage(); }

    ToolkitSettings settings;
    test::MessageLog log;
    std::unique_ptr<ResultantVectorTab> tab;
    std::vector<test::LoggedMessage>& messages = log.messages;
};

// Logs each message and then, as a real message box does, holds a modal dialog open for a moment:
// the box takes the focus and gives it back while the page is still handling the box being left.
class ModalMessageLog : public test::MessageLog {
  public:
    void Show(const std::string& text, const std::string& title, MessageIcon icon) override {
        MessageLog::Show(text, title, icon);
        QDialog box;
        box.setModal(true);
        QTimer::singleShot(50, &box, &QDialog::accept);
        box.exec();
    }
};

QString Utf8(const char* text) { return QString::fromUtf8(text); }

bool HasPixel(const QImage& image, QRgb colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour) return true;
    return false;
}

// The next control the Tab key reaches from w.
QWidget* NextTabStop(QWidget* w) {
    do w = w->nextInFocusChain();
    while (!(w->focusPolicy() & Qt::TabFocus));
    return w;
}

const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kRed = qRgb(255, 0, 0);

}  // namespace

class ResultantVectorTabTest : public QObject {
    Q_OBJECT

  private slots:
    void typingInLastAngleBoxAddsOneRow();
    void resultAndSketch_data();
    void resultAndSketch();
    void leavingEmptyLastAngleBoxWarns_data();
    void leavingEmptyLastAngleBoxWarns();
    void leavingAngleBoxMovesToNextWeightBox();
    void modalMessageIsShownOnce();
    void switchingWindowsIsNotLeaving();
    void clearAllLeavesOneEmptyRow();
    void clearLastRemovesTrailingRow();
    void scrollBarFollowsTheList();
};

void ResultantVectorTabTest::typingInLastAngleBoxAddsOneRow() {
    Page p;
    QCOMPARE(p.tab->RowCount(), 1);
    QCOMPARE(p.Widget("RW_txtWeight1"), p.tab->WeightBox(1));
    QCOMPARE(p.tab->findChild<QLabel*>("RW_lblWeight1")->text(), QString("oz"));
    QCOMPARE(p.tab->findChild<QLabel*>("RW_lblAngle1")->text(), Utf8("\xC2\xB0"));

    QTest::keyClicks(p.tab->AngleBox(1), "30");
    QCOMPARE(p.tab->RowCount(), 2);
    QVERIFY(p.tab->WeightBox(2)->text().isEmpty());
    QVERIFY(p.tab->AngleBox(2)->text().isEmpty());
    QCOMPARE(p.Widget("RW_txtAngle2"), p.tab->AngleBox(2));
    // The new row is next in tab order after the angle box it grew from.
    QCOMPARE(NextTabStop(p.tab->AngleBox(1)), p.tab->WeightBox(2));
    QCOMPARE(NextTabStop(p.tab->WeightBox(2)), p.tab->AngleBox(2));

    // More typing in the same box, or in an earlier row's, leaves the list as it is.
    QTest::keyClicks(p.tab->AngleBox(1), "5");
    QCOMPARE(p.tab->RowCount(), 2);
    QTest::keyClicks(p.tab->AngleBox(2), "1");
    QCOMPARE(p.tab->RowCount(), 3);
    QTest::keyClicks(p.tab->AngleBox(1), "7");
    QTest::keyClicks(p.tab->AngleBox(2), "7");
    QCOMPARE(p.tab->RowCount(), 3);
    QCOMPARE(p.tab->AngleBox(1)->text(), QString("3057"));

    // New rows copy row 1's captions; a unit change relabels every row.
    QCOMPARE(p.tab->findChild<QLabel*>("RW_lblWeight3")->text(), QString("oz"));
    p.settings.WeightEU = 1;
    p.tab->RelabelUnits();
    for (const char* name : {"RW_lblWeight1", "RW_lblWeight2", "RW_lblWeight3"})
        QCOMPARE(p.tab->findChild<QLabel*>(name)->text(), QString("gr"));
}

void ResultantVectorTabTest::resultAndSketch_data() {
    QTest::addColumn<QStringList>("weights");
    QTest::addColumn<QStringList>("angles");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QPoint>("bluePixel");
    QTest::addColumn<bool>("redDot");
    // The sketch is 200 pixels square: centre (100, 100), reference circle radius 50.
    // X = 10 + 10 cos 90 = 10, Y = 10: R = sqrt(200) = 14.142; atan(10 / 10.000001) = 45.
    // The dot at 0 degrees is centred at (150, 100).
    QTest::newRow("10 at 0 and 10 at 90")
        << QStringList{"10", "10"} << QStringList{"0", "90"}
        << Utf8("Total Weight: 14.14 oz\nAt Angle Of:   045\xC2\xB0") << QPoint(150, 100) << true;
    // X = 5 cos 200 = -4.698, Y = 5 sin 200 = -1.710: atan = 20, + 180 for X < 0.
    // The dot lies at (100 + 50 cos 200, 100 - 50 sin 200) = (53.0, 117.1); one vector, no red.
    QTest::newRow("5 at 200 alone")
        << QStringList{"5"} << QStringList{"200"}
        << Utf8("Total Weight: 5.000 oz\nAt Angle Of:   200\xC2\xB0") << QPoint(53, 117) << false;
}

void ResultantVectorTabTest::resultAndSketch() {
    QFETCH(QStringList, weights);
    QFETCH(QStringList, angles);
    QFETCH(QString, result);
    QFETCH(QPoint, bluePixel);
    QFETCH(bool, redDot);
    Page p;
    QVERIFY(p.Result().isEmpty());
    QVERIFY(!HasPixel(p.Sketch(), kBlue));
    const int n = weights.size();
    for (int i = 1; i <= n; ++i)
        p.Type(i, weights[i - 1].toUtf8().constData(), angles[i - 1].toUtf8().constData());
    QTest::keyClick(p.tab->AngleBox(n), Qt::Key_Tab);

    QVERIFY(p.messages.empty());
    QCOMPARE(p.tab->RowCount(), n + 1);
    QCOMPARE(QApplication::focusWidget(), p.tab->WeightBox(n + 1));
    QCOMPARE(p.Result(), result);
    const QImage sketch = p.Sketch();
    QCOMPARE(sketch.pixel(bluePixel), kBlue);
    QCOMPARE(HasPixel(sketch, kRed), redDot);
    QCOMPARE(sketch.pixel(100, 20), qRgb(0, 255, 255));  // the vertical axis
}

void ResultantVectorTabTest::leavingEmptyLastAngleBoxWarns_data() {
    QTest::addColumn<bool>("byMouse");
    QTest::newRow("tab key") << false;
    QTest::newRow("click into the weight box") << true;
}

void ResultantVectorTabTest::leavingEmptyLastAngleBoxWarns() {
    QFETCH(bool, byMouse);
    Page p;
    QLineEdit* weight = p.tab->WeightBox(1);
    QLineEdit* angle = p.tab->AngleBox(1);
    weight->setFocus();
    QTest::keyClicks(weight, "7");
    angle->setFocus();
    if (byMouse)
        QTest::mouseClick(weight, Qt::LeftButton);
    else
        QTest::keyClick(angle, Qt::Key_Tab);

    QCOMPARE(p.messages.size(), std::size_t{1});
    QCOMPARE(p.messages[0].text, std::string("Cannot leave a blank vector!"));
    QCOMPARE(p.messages[0].title, std::string("Calculating resultant..."));
    QCOMPARE(p.messages[0].icon, MessageIcon::Information);
    QCOMPARE(p.tab->RowCount(), 1);
    QCOMPARE(QApplication::focusWidget(), weight);
    // A click places the caret where it lands afterwards; the key leaves the text selected.
    if (!byMouse) QCOMPARE(weight->selectedText(), QString("7"));
}

void ResultantVectorTabTest::leavingAngleBoxMovesToNextWeightBox() {
    Page p;
    p.Type(1, "10", "0");
    // Clicking into row 2's empty angle box first lands on row 2's weight box, without a warning
    // about row 2, which was never entered.
    QTest::mouseClick(p.tab->AngleBox(2), Qt::LeftButton);
    QVERIFY(p.messages.empty());
    QCOMPARE(QApplication::focusWidget(), p.tab->WeightBox(2));
    QCOMPARE(p.Result(), Utf8("Total Weight: 10.00 oz\nAt Angle Of:   000\xC2\xB0"));
}

void ResultantVectorTabTest::modalMessageIsShownOnce() {
    ToolkitSettings settings;
    ModalMessageLog log;
    ResultantVectorTab tab(settings, log, nullptr);
    tab.show();
    QApplication::setActiveWindow(&tab);
    QVERIFY(QTest::qWaitForWindowActive(&tab));
    tab.AngleBox(1)->setFocus();
    QTest::keyClick(tab.AngleBox(1), Qt::Key_Tab);
    QTest::qWait(200);
    QCOMPARE(log.messages.size(), std::size_t{1});
    QCOMPARE(log.messages[0].text, std::string("Cannot leave a blank vector!"));
    QCOMPARE(log.messages[0].title, std::string("Calculating resultant..."));
    QCOMPARE(log.messages[0].icon, MessageIcon::Information);
    // The window's focus child; the offscreen platform does not hand activation back by itself.
    QCOMPARE(tab.focusWidget(), tab.WeightBox(1));
}

void ResultantVectorTabTest::switchingWindowsIsNotLeaving() {
    Page p;
    p.tab->AngleBox(1)->setFocus();
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QApplication::setActiveWindow(p.tab.get());
    QVERIFY(QTest::qWaitForWindowActive(p.tab.get()));
    QVERIFY(p.messages.empty());
    QCOMPARE(QApplication::focusWidget(), p.tab->AngleBox(1));
}

void ResultantVectorTabTest::clearAllLeavesOneEmptyRow() {
    Page p;
    p.Type(1, "10", "0");
    p.Type(2, "10", "90");
    p.Type(3, "4", "270");
    QTest::keyClick(p.tab->AngleBox(3), Qt::Key_Tab);
    QCOMPARE(p.tab->RowCount(), 4);
    QVERIFY(HasPixel(p.Sketch(), kRed));

    QTest::mouseClick(p.tab->findChild<QPushButton*>("cmdClear"), Qt::LeftButton);
    QVERIFY(p.messages.empty());
    QCOMPARE(p.tab->RowCount(), 1);
    QVERIFY(p.Widget("RW_txtWeight2") == nullptr);
    QVERIFY(p.tab->WeightBox(1)->text().isEmpty());
    QVERIFY(p.tab->AngleBox(1)->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), p.tab->WeightBox(1));
    // The label is emptied and then recalculated from the one empty row: nothing at 0 degrees.
    QCOMPARE(p.Result(), Utf8("Total Weight:  0.00 oz\nAt Angle Of:   000\xC2\xB0"));
    const QImage sketch = p.Sketch();
    QVERIFY(!HasPixel(sketch, kBlue));
    QVERIFY(!HasPixel(sketch, kRed));
    QCOMPARE(sketch.pixel(150, 100), qRgb(0, 255, 255));  // circle meets axis, no dot on it
    QVERIFY(!p.Scroll()->isEnabled());
}

void ResultantVectorTabTest::clearLastRemovesTrailingRow() {
    Page p;
    auto* clearLast = p.tab->findChild<QPushButton*>("cmdClearLast");
    QCOMPARE(clearLast->text(), QString("Clear &Last"));
    QCOMPARE(clearLast->toolTip(), QString("Clears the last vector entered"));
    p.Type(1, "10", "0");
    p.Type(2, "20", "90");
    QTest::keyClick(p.tab->AngleBox(2), Qt::Key_Tab);
    QCOMPARE(p.tab->RowCount(), 3);

    // The trailing empty row goes and row 2 is emptied; 10 at 0 is left.
    QTest::mouseClick(clearLast, Qt::LeftButton);
    QCOMPARE(p.tab->RowCount(), 2);
    QVERIFY(p.tab->WeightBox(2)->text().isEmpty());
    QVERIFY(p.tab->AngleBox(2)->text().isEmpty());
    QCOMPARE(p.tab->WeightBox(1)->text(), QString("10"));
    QCOMPARE(QApplication::focusWidget(), p.tab->WeightBox(2));
    QCOMPARE(p.Result(), Utf8("Total Weight: 10.00 oz\nAt Angle Of:   000\xC2\xB0"));

    // A last row with a weight in it is emptied, not removed.
    QTest::keyClicks(p.tab->WeightBox(2), "5");
    QTest::mouseClick(clearLast, Qt::LeftButton);
    QCOMPARE(p.tab->RowCount(), 2);
    QVERIFY(p.tab->WeightBox(2)->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), p.tab->WeightBox(1));

    QTest::mouseClick(clearLast, Qt::LeftButton);
    QCOMPARE(p.tab->RowCount(), 1);
    QVERIFY(p.tab->WeightBox(1)->text().isEmpty());
    QVERIFY(p.tab->AngleBox(1)->text().isEmpty());
    QVERIFY(!p.Scroll()->isEnabled());
    QVERIFY(p.messages.empty());
}

void ResultantVectorTabTest::scrollBarFollowsTheList() {
    Page p;
    QWidget* area = p.Widget("ScrollArea");
    QWidget* view = p.Widget("ViewPort");
    QScrollBar* scroll = p.Scroll();
    QVERIFY(!scroll->isEnabled());
    for (int i = 1; i < 10; ++i) {
        QTest::keyClicks(p.tab->AngleBox(i), "1");
        QCOMPARE(scroll->isEnabled(), area->height() > view->height());
        if (i < 3) QVERIFY(!scroll->isEnabled());  // three rows fit the viewport
    }
    QCOMPARE(p.tab->RowCount(), 10);
    QVERIFY(scroll->isEnabled());
    const int pitch = p.tab->WeightBox(2)->y() - p.tab->WeightBox(1)->y();
    QCOMPARE(p.tab->WeightBox(10)->y(), p.tab->WeightBox(1)->y() + 9 * pitch);
    QCOMPARE(scroll->maximum(), area->height() - view->height());
    QCOMPARE(scroll->singleStep(), pitch);
    QCOMPARE(scroll->pageStep(), view->height());

    // Focus into a hidden row scrolls just far enough to show its weight box at the bottom...
    QLineEdit* last = p.tab->WeightBox(10);
    last->setFocus();
    QCOMPARE(scroll->value(), last->y() + last->height() - view->height());
    QCOMPARE(area->y(), -scroll->value());
    // ...and back up just far enough to show row 1 at the top.
    p.tab->WeightBox(1)->setFocus();
    QCOMPARE(scroll->value(), p.tab->WeightBox(1)->y());
    scroll->setValue(0);
    QCOMPARE(area->y(), 0);

    p.tab->ClearAll();
    QVERIFY(!scroll->isEnabled());
    QCOMPARE(scroll->value(), 0);
    QCOMPARE(area->y(), 0);
    QVERIFY(p.messages.empty());
}

QTEST_MAIN(ResultantVectorTabTest)
#include "resultant_vector_tab_test.moc"
