// The resultant-weight page of the toolkit: the growing vector list, its scrolling and the
// calls of the resultant calculator.

#include "toolkit/resultant_vector_tab.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <utility>

#include "toolkit/calc_step.h"
#include "toolkit/frm_toolkit_widgets.h"
#include "toolkit/resultant_sketch.h"
#include "toolkit/resultant_weight.h"

namespace veltrim {
namespace {

// Pixels. kRowGap separates the rows and pads the end of the list.
constexpr int kRowGap = 10;
constexpr int kSketchSize = 200;
constexpr int kViewPortWidth = 190;
constexpr int kViewPortHeight = 150;
// Left edge and width of the four controls of a row, in order.
constexpr int kColumnX[4] = {4, 78, 106, 170};
// Each column ends 4 pixels before the next, as in 4 + 70 = 74 against 78. The last ends at 170 +
// 16 = 186, inside the view's 190.
constexpr int kColumnWidth[4] = {70, 24, 60, 16};

// Tab and Backtab are released in the box they moved the focus to: that is moving on, not typing.
bool IsNavigationKey(int key) { return key == Qt::Key_Tab || key == Qt::Key_Backtab; }

}  // namespace

// Row 1 is made here and is not destroyed by the clear buttons, so WeightBox(1) and AngleBox(1)
// are used without a null check. RelabelUnits and Prepare come last because they write to the
// controls built above them. From then on eventFilter drives the page: typing in the last angle
// box adds a row, and leaving an angle box recalculates.
ResultantVectorTab::ResultantVectorTab(ToolkitSettings& settings, MessageSink& messages,
                                       QWidget* parent)
    : QWidget(parent), settings_(settings), messages_(messages) {
    auto* frame = new QGroupBox("Find Resultant Weight", this);
    auto* grid = new QGridLayout(frame);
    (new QVBoxLayout(this))->addWidget(frame);

    Picture1 = new ResultantSketch(kSketchSize, kSketchSize, frame);
    RW_lblDegree = new QLabel(Picture1);
    RW_lblDegree->setObjectName("RW_lblDegree");
    grid->addWidget(Picture1, 0, 0, 3, 1, Qt::AlignTop);

    ViewPort = new QWidget(frame);
    ViewPort->setObjectName("ViewPort");
    ViewPort->setFixedSize(kViewPortWidth, kViewPortHeight);
    // As a child of the fixed-size ViewPort, ScrollArea is clipped to it; scrolling just moves
    // this widget up by the bar's value.
    ScrollArea = new QWidget(ViewPort);
    ScrollArea->setObjectName("ScrollArea");
    ScrollBar = new QScrollBar(Qt::Vertical, frame);
    ScrollBar->setObjectName("ScrollBar");
    ScrollBar->setFixedHeight(kViewPortHeight);
    connect(ScrollBar, &QScrollBar::valueChanged, this,
            [this](int value) { ScrollArea->move(0, -value); });
    auto* list = new QHBoxLayout;
    list->setSpacing(0);
    list->addWidget(ViewPort);
    list->addWidget(ScrollBar);
    list->addStretch();
    grid->addLayout(list, 0, 1);

    cmdClear = new QPushButton("&Clear", frame);
    cmdClear->setObjectName("cmdClear");
    cmdClear->setToolTip("Clears all vectors");
    cmdClearLast = new QPushButton("Clear &Last", frame);
    cmdClearLast->setObjectName("cmdClearLast");
    cmdClearLast->setToolTip("Clears the last vector entered");
    connect(cmdClear, &QPushButton::clicked, this, &ResultantVectorTab::ClearAll);
    connect(cmdClearLast, &QPushButton::clicked, this, &ResultantVectorTab::ClearLast);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdClear);
    buttons->addWidget(cmdClearLast);
    buttons->addStretch();
    grid->addLayout(buttons, 1, 1);

    RW_lblResult = new QLabel(frame);
    RW_lblResult->setObjectName("RW_lblResult");
    RW_lblResult->setMinimumHeight(2 * RW_lblResult->fontMetrics().lineSpacing());
    grid->addWidget(RW_lblResult, 2, 1, Qt::AlignTop);

    const Row first = MakeRow(1);
    for (QWidget* control : Controls(first)) control->move(control->x(), kRowGap);
    rows_.push_back(first);
    setTabOrder(first.RW_txtWeight, first.RW_txtAngle);
    setTabOrder(first.RW_txtAngle, cmdClear);
    setTabOrder(cmdClear, cmdClearLast);
    ScrollArea->setGeometry(0, 0, kViewPortWidth, kRowGap + first.RW_txtWeight->height() + kRowGap);
    ScrollBar->setSingleStep(first.RW_txtWeight->height() + kRowGap);

    RelabelUnits();
    Prepare();
}

std::array<QWidget*, 4> ResultantVectorTab::Controls(const Row& row) {
    return {row.RW_txtWeight, row.RW_lblWeight, row.RW_txtAngle, row.RW_lblAngle};
}

// Creates the controls without adding them to rows_ or placing them vertically; both are left to
// the caller. Row 1 finds rows_ empty and gets its unit texts from RelabelUnits in the
// constructor.
ResultantVectorTab::Row ResultantVectorTab::MakeRow(int i) {
    const QString n = QString::number(i);
    Row row;
    row.RW_txtWeight = new QLineEdit(ScrollArea);
    row.RW_lblWeight = new QLabel(ScrollArea);
    row.RW_txtAngle = new QLineEdit(ScrollArea);
    row.RW_lblAngle = new QLabel(ScrollArea);
    row.RW_txtWeight->setObjectName("RW_txtWeight" + n);
    row.RW_lblWeight->setObjectName("RW_lblWeight" + n);
    row.RW_txtAngle->setObjectName("RW_txtAngle" + n);
    row.RW_lblAngle->setObjectName("RW_lblAngle" + n);
    // The rows have no captions of their own; the number tells one vector from the next.
    row.RW_txtWeight->setAccessibleName("Weight " + n);
    row.RW_txtAngle->setAccessibleName("Angle " + n);
    const int height = row.RW_txtWeight->sizeHint().height();
    const std::array<QWidget*, 4> controls = Controls(row);
    for (int c = 0; c < 4; ++c) controls[c]->setGeometry(kColumnX[c], 0, kColumnWidth[c], height);
    // Later rows are copies of row 1: same captions as it shows now.
    if (!rows_.empty()) {
        const Row& model = rows_.front();
        for (QWidget* control : controls) control->setFont(model.RW_txtWeight->font());
        row.RW_lblWeight->setText(model.RW_lblWeight->text());
        row.RW_lblAngle->setText(model.RW_lblAngle->text());
    }
    row.RW_txtWeight->installEventFilter(this);
    row.RW_txtAngle->installEventFilter(this);
    return row;
}

// Rows count from 1 and a number out of range gives null, which LeaveAngle uses to find out
// whether a next row exists.
QLineEdit* ResultantVectorTab::WeightBox(int i) const {
    return i >= 1 && i <= RowCount() ? rows_[i - 1].RW_txtWeight : nullptr;
}

QLineEdit* ResultantVectorTab::AngleBox(int i) const {
    return i >= 1 && i <= RowCount() ? rows_[i - 1].RW_txtAngle : nullptr;
}

// 0 means no row, so eventFilter can use the result directly as a condition.
int ResultantVectorTab::RowOfWeight(const QObject* watched) const {
    for (int i = 1; i <= RowCount(); ++i)
        if (rows_[i - 1].RW_txtWeight == watched) return i;
    return 0;
}

int ResultantVectorTab::RowOfAngle(const QObject* watched) const {
    for (int i = 1; i <= RowCount(); ++i)
        if (rows_[i - 1].RW_txtAngle == watched) return i;
    return 0;
}

void ResultantVectorTab::Prepare() {
    WeightBox(1)->clear();
    AngleBox(1)->clear();
    RW_lblResult->clear();
    ScrollBar->setValue(0);
    ScrollBar->setEnabled(false);
    RW_lblDegree->setText("0" + Q(kToolkitDegreeSign));
    RW_lblDegree->adjustSize();
    // At the right-hand end of the horizontal axis, just above it.
    RW_lblDegree->move(Picture1->width() - RW_lblDegree->width() - 2,
                       Picture1->height() / 2 - RW_lblDegree->height());
    Picture1->SetDots({}, std::nullopt);
}

void ResultantVectorTab::RelabelUnits() {
    const QString weight = Q(SelectedWeightUnit(settings_));
    const QString degree = Q(kToolkitDegreeSign);
    for (const Row& row : rows_) {
        row.RW_lblWeight->setText(weight);
        row.RW_lblAngle->setText(degree);
    }
}

void ResultantVectorTab::CalcResultant() {
    std::vector<ResultantRow> rows;
    for (const Row& row : rows_)
        rows.push_back(
            {row.RW_txtWeight->text().toStdString(), row.RW_txtAngle->text().toStdString()});
    // The qualifier is needed: inside the class the plain name means this method and hides the
    // free function.
    const ResultantResult labels = veltrim::CalcResultant(rows, settings_);
    std::optional<ResultantDot> resultant;
    if (labels.hasResultantDot) resultant = labels.resultantDot;
    Picture1->SetDots(labels.vectorDots, resultant);
    QString text = Q(labels.total);
    text.replace("\r\n", "\n");
    RW_lblResult->setText(text);
}

// Accepts just the number after the last row, from 2 up: with three rows, 4 is taken and 3 or 5 is
// ignored.
void ResultantVectorTab::AddVectorRow(int i) {
    if (i < 2 || i != RowCount() + 1) return;
    const Row& previous = rows_.back();
    const Row row = MakeRow(i);
    setTabOrder(previous.RW_txtAngle, row.RW_txtWeight);
    setTabOrder(row.RW_txtWeight, row.RW_txtAngle);
    row.RW_txtWeight->clear();
    row.RW_txtAngle->clear();
    // previous refers into rows_, so it is read for the last time here, before push_back can move
    // the entries. With boxes 22 pixels high, row 2 goes to 10 + 22 + 10 = 42.
    const int y = previous.RW_txtWeight->y() + previous.RW_txtWeight->height() + kRowGap;
    rows_.push_back(row);
    for (QWidget* control : Controls(row)) {
        control->move(control->x(), y);
        // A child created under a parent that is already visible stays hidden until it is shown.
        control->show();
    }
    ScrollArea->resize(ScrollArea->width(), y + row.RW_txtWeight->height() + kRowGap);
    UpdateVectorScroll();
}

void ResultantVectorTab::UpdateVectorScroll() {
    const int area = ScrollArea->height();
    const int view = ViewPort->height();
    if (area <= view) {
        if (ScrollBar->isEnabled()) {
            ScrollBar->setValue(0);
            ScrollBar->setEnabled(false);
        }
        return;
    }
    ScrollBar->setMinimum(0);
    // The largest value brings the bottom of the list level with the bottom of the view. With
    // 22-pixel boxes, four rows take 10 + 4 * 32 = 138 and fit; five take 170, so the range is 0
    // to 20.
    ScrollBar->setMaximum(area - view);
    ScrollBar->setSingleStep(WeightBox(1)->height() + kRowGap);
    ScrollBar->setPageStep(view);
    ScrollBar->setEnabled(true);
}

// Moves the list no further than needed: a box above the view is aligned with its top, one below
// it with its bottom. With 22-pixel boxes and the bar at 0, box 5 ends at 138 + 22 = 160, so the
// value becomes 160 - 150 = 10.
void ResultantVectorTab::ScrollVectorIntoView(int i) {
    const QLineEdit* box = WeightBox(i);
    if (!box || !ScrollBar->isEnabled()) return;
    int value = ScrollBar->value();
    if (box->y() < value) {
        value = box->y();
    } else if (box->y() + box->height() > value + ViewPort->height()) {
        value = box->y() + box->height() - ViewPort->height();
    }
    ScrollBar->setValue(value);
}

void ResultantVectorTab::DestroyLastRow() {
    // A copy, since pop_back removes the entry. The filters go before the widgets are deleted, so
    // a focus loss during deletion cannot reach LeaveAngle.
    const Row row = rows_.back();
    rows_.pop_back();
    row.RW_txtWeight->removeEventFilter(this);
    row.RW_txtAngle->removeEventFilter(this);
    for (QWidget* control : Controls(row)) delete control;
}

// busy_ keeps eventFilter from treating the focus changes here as the operator leaving an angle
// box, which would recalculate and could bring up the message. The earlier value is put back at
// the end, so a caller that had already set it keeps it set.
void ResultantVectorTab::ClearAll() {
    const bool wasBusy = std::exchange(busy_, true);
    for (int i = RowCount(); i >= 2; --i) {
        WeightBox(i)->clear();
        AngleBox(i)->clear();
        CalcResultant();
        DestroyLastRow();
    }
    WeightBox(1)->clear();
    AngleBox(1)->clear();
    RW_lblResult->clear();
    CalcResultant();
    ScrollBar->setValue(0);
    ScrollBar->setEnabled(false);
    WeightBox(1)->setFocus(Qt::OtherFocusReason);
    busy_ = wasBusy;
}

// A last row with a weight is blanked and stays. When its weight is already empty, the row is
// destroyed and the one before it is blanked: weights 12, 8 and blank become 12 and blank.
void ResultantVectorTab::ClearLast() {
    const bool wasBusy = std::exchange(busy_, true);
    const int c = RowCount();
    if (WeightBox(c)->text().isEmpty()) {
        // Row 1 is never destroyed.
        if (c > 1) {
            DestroyLastRow();
            WeightBox(c - 1)->clear();
            AngleBox(c - 1)->clear();
        }
    } else {
        WeightBox(c)->clear();
        AngleBox(c)->clear();
    }
    CalcResultant();
    ScrollBar->setValue(std::max(0, ScrollBar->value() - ScrollBar->singleStep()));
    // c is the count from before any removal, so row c - 1 exists in both cases. With one or two
    // rows at the start, focus returns to row 1 and the list to its top.
    if (c > 2) {
        WeightBox(c - 1)->setFocus(Qt::OtherFocusReason);
    } else {
        WeightBox(1)->setFocus(Qt::OtherFocusReason);
        ScrollBar->setValue(0);
        ScrollBar->setEnabled(false);
    }
    busy_ = wasBusy;
}

// Events go on to the base class, except a focus loss that has already been delivered to the box
// here.
bool ResultantVectorTab::eventFilter(QObject* watched, QEvent* event) {
    if (const int i = RowOfWeight(watched); i && event->type() == QEvent::FocusIn) {
        ScrollVectorIntoView(i);
    } else if (const int i = RowOfAngle(watched)) {
        if (event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // The new row appears while the operator types, so it is there to take the focus when
            // the angle box is left.
            if (!IsNavigationKey(key) && RowCount() == i) AddVectorRow(i + 1);
        } else if (event->type() == QEvent::FocusOut && !forwardingFocusOut_ && !busy_) {
            // Switching to another window or opening a menu is not leaving the box.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
                return QWidget::eventFilter(watched, event);
            // The box finishes its own focus loss before the focus is moved on from here.
            forwardingFocusOut_ = true;
            // sendEvent passes through this filter again; the flag makes that inner pass fall
            // through to the box. Returning true below then stops a second delivery.
            QCoreApplication::sendEvent(watched, event);
            forwardingFocusOut_ = false;
            LeaveAngle(i);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Recalculates, then sends the focus to the next row's weight box, whichever control was chosen.
// From the last row it shows the message and goes back to that row's weight with its text
// selected.
void ResultantVectorTab::LeaveAngle(int i) {
    // The focus moves and the message box below would otherwise count as leaving boxes too.
    busy_ = true;
    CalcResultant();
    if (QLineEdit* next = WeightBox(i + 1)) {
        next->setFocus(Qt::OtherFocusReason);
    } else {
        messages_.Show("Cannot leave a blank vector!", "Calculating resultant...",
                       MessageIcon::Information);
        WeightBox(i)->setFocus(Qt::OtherFocusReason);
        WeightBox(i)->selectAll();
    }
    // Plain false is enough, since eventFilter calls this method only while busy_ is false.
    busy_ = false;
}

}  // namespace veltrim
