/*
 * Shows the steps as a two-column grid between five picture buttons and a speed label, and passes
 * clicks to the StepSequence. The constructor makes the widgets and connections once, while
 * initGridControl refills the rows and can run again when the step count changes. Changes come
 * back through SetStepLabel, HighlightStep, EnableCommand and UpdateRPM, so the window keeps no
 * step state of its own. The sequence and the globals are held by reference and must outlive it.
 */
#include "app/frm_control.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "widgets/drawn_pictures.h"
#include "widgets/guarded.h"
#include "widgets/twips.h"

namespace veltrim {
namespace {

const QColor kOtherStep(Qt::white);

// The action of button cmdTB `index`, 1..5: the actions are in button order.
StepAction ButtonAction(int index) { return static_cast<StepAction>(index - 1); }

// A fault of a step command is shown as the control window shows its faults: a critical box.
void ShowFaults(MessageSink& messages, const std::function<void()>& action) {
    Guarded(messages, action, "Veltrim", MessageIcon::Critical);
}

}  // namespace

frmControl::frmControl(StepSequence& steps, const GlobalValues& globals, QWidget* parent)
    : QWidget(parent),
      steps_(steps),
      g_(globals),
      gridControl_(new QTableWidget(this)),
      lblRPM_(new QLabel(this)) {
    setObjectName("frmControl");
    setWindowTitle("Control");

    auto* toolbar = new QFrame(this);
    toolbar->setObjectName("fraToolbar");
    auto* buttons = new QHBoxLayout(toolbar);
    buttons->setContentsMargins(2, 2, 2, 2);
    buttons->setSpacing(2);
    for (int index = 1; index <= 5; ++index) {
        auto* button = new QToolButton(toolbar);
        button->setObjectName(QString("cmdTB_%1").arg(index));
        const QString tip = QString::fromStdString(ControlButtonTooltip(ButtonAction(index)));
        button->setToolTip(tip);
        button->setAccessibleName(tip);  // a picture button's only words
        button->setIcon(StepButtonPicture(index));
        button->setIconSize(QSize(kStepPictureSize, kStepPictureSize));
        button->setAutoRaise(true);
        // Disabled until initGridControl, at the end of the constructor, asks the step sequence
        // for each button's state.
        button->setEnabled(false);
        // `index` is captured by value because the loop variable no longer exists when a click
        // arrives.
        connect(button, &QToolButton::clicked, this, [this, index] {
            ShowFaults(steps_.Messages(), [this, index] { steps_.Act(ButtonAction(index)); });
        });
        buttons->addWidget(button);
        cmdTB_[index - 1] = button;
    }
    buttons->addStretch();

    gridControl_->setObjectName("gridControl");
    gridControl_->setAccessibleName("Balance steps");
    gridControl_->horizontalHeader()->hide();
    gridControl_->verticalHeader()->hide();
    gridControl_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gridControl_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gridControl_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The green cell marks the current step; a selection would only compete with it.
    gridControl_->setSelectionMode(QAbstractItemView::NoSelection);
    gridControl_->setFocusPolicy(Qt::NoFocus);
    // The fixed column widths were laid out for a small dialog font; eliding would hide the
    // distinction between "Calc Trial Solution" and "Calc Trim Solution".
    QFont font = gridControl_->font();
    font.setPixelSize(11);
    gridControl_->setFont(font);
    gridControl_->setTextElideMode(Qt::ElideNone);
    gridControl_->setWordWrap(false);
    // The column is dropped, so a click on the label or on the description counts the same. Row 0
    // is passed on too and is left to GridClick.
    connect(gridControl_, &QTableWidget::cellClicked, this, [this](int row, int) {
        ShowFaults(steps_.Messages(), [this, row] { steps_.GridClick(row); });
    });

    lblRPM_->setObjectName("lblRPM");
    lblRPM_->setAlignment(Qt::AlignCenter);
    lblRPM_->setFrameShape(QFrame::Panel);
    lblRPM_->setFrameShadow(QFrame::Sunken);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(toolbar);
    layout->addWidget(gridControl_);
    layout->addWidget(lblRPM_);
    // Ties the window to its size hint, so it follows the grid when initGridControl gives that a
    // new fixed size.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    initGridControl();
}

void frmControl::initGridControl() {
    const int rows = steps_.RowCount();
    // This deletes the items of the previous fill; no pointer to an item may be kept across a
    // rebuild.
    gridControl_->clear();
    gridControl_->setColumnCount(2);
    gridControl_->setRowCount(rows);
    gridControl_->setColumnWidth(0, Pixels(500));
    gridControl_->setColumnWidth(1, Pixels(1700));
    for (int row = 0; row < rows; ++row) gridControl_->setRowHeight(row, Pixels(315));
    // The scroll bars are off, so the height must cover all rows: 9 rows take 9 * 315 + 120 = 2955
    // twips.
    gridControl_->setFixedSize(Pixels(2500), Pixels(rows * 315 + 120));

    const QColor fixed = palette().color(QPalette::Button);
    for (int row = 0; row < rows; ++row) {
        auto* label = new QTableWidgetItem(QString::fromStdString(steps_.StepLabel(row)));
        auto* description =
            new QTableWidgetItem(QString::fromStdString(steps_.StepDescription(row)));
        // With the enabled flag alone a cell cannot be edited, selected or dragged, yet its clicks
        // are still reported.
        label->setFlags(Qt::ItemIsEnabled);
        description->setFlags(Qt::ItemIsEnabled);
        label->setBackground(fixed);
        // Row 0 has the fixed colour in both columns, as a heading. HighlightStep starts at row 1
        // and so leaves it alone.
        description->setBackground(row == 0 ? fixed : kOtherStep);
        // The table takes ownership of the items.
        gridControl_->setItem(row, 0, label);
        gridControl_->setItem(row, 1, description);
    }

    for (int index = 1; index <= 5; ++index) {
        cmdTB_[index - 1]->setEnabled(
            steps_.Enabled(StepSequence::ButtonCommand(ButtonAction(index))));
    }
    // The items must exist by now: SetStepLabel skips a row without one, so a mark set earlier
    // would be lost.
    steps_.InitGrid();
    // The main window may not forward to this window yet while it is being built.
    HighlightStep(g_.CurrentStep);
    UpdateRPM();
}

void frmControl::UpdateRPM() { lblRPM_->setText(QString::fromStdString(steps_.RpmText())); }

void frmControl::SetStepLabel(int row, const std::string& label) {
    if (QTableWidgetItem* item = gridControl_->item(row, 0)) {
        item->setText(QString::fromStdString(label));
    }
}

void frmControl::HighlightStep(int row) {
    // Repainting all step rows clears the old highlight without having to remember it. Row 0, or a
    // row past the end, leaves no step green.
    for (int r = 1; r < gridControl_->rowCount(); ++r) {
        if (QTableWidgetItem* item = gridControl_->item(r, 1)) {
            item->setBackground(r == row ? kCurrentStepGreen : kOtherStep);
        }
    }
}

void frmControl::EnableCommand(StepCommand command, bool enabled) {
    for (int index = 1; index <= 5; ++index) {
        // Goes through the same mapping as initGridControl, so a button cannot answer to one
        // command there and to another here.
        if (StepSequence::ButtonCommand(ButtonAction(index)) == command)
            cmdTB_[index - 1]->setEnabled(enabled);
    }
}

}  // namespace veltrim
