#include "app/frm_control.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

namespace veltrim {
namespace {

// The grid's sizes are given in twips, at 15 twips to the pixel.
int Pixels(int twips) { return (twips + 7) / 15; }

const QColor kCurrentStep(0, 255, 0);
const QColor kOtherStep(Qt::white);

constexpr int kIconSize = 24;

void Cross(QPainter& p, QRectF area) {
    p.setPen(QPen(QColor(200, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(area.topLeft(), area.bottomRight());
    p.drawLine(area.topRight(), area.bottomLeft());
}

QIcon ButtonIcon(int index) {
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    switch (index) {
        case 1:  // every step of the list goes
            p.setBrush(Qt::white);
            for (int y : {4, 10, 16}) p.drawRect(3, y, 18, 4);
            Cross(p, QRectF(4, 3, 16, 18));
            break;
        case 2:  // the current step goes
            p.setBrush(Qt::white);
            p.drawRect(3, 3, 18, 4);
            p.drawRect(3, 17, 18, 4);
            p.setBrush(kCurrentStep);
            p.drawRect(3, 9, 18, 6);
            Cross(p, QRectF(8, 7, 8, 10));
            break;
        case 3:  // a disk
            p.setBrush(QColor(40, 70, 140));
            p.drawRoundedRect(3, 3, 18, 18, 2, 2);
            p.setBrush(Qt::white);
            p.drawRect(6, 4, 12, 6);
            p.setBrush(QColor(220, 220, 220));
            p.drawRect(7, 14, 10, 7);
            break;
        case 4: {  // onwards
            p.setBrush(QColor(0, 160, 0));
            const QPointF arrow[] = {{3, 9},   {12, 9},  {12, 3}, {21, 12},
                                     {12, 21}, {12, 15}, {3, 15}};
            p.drawPolygon(arrow, 7);
            break;
        }
        case 5:  // a rotor with its correction weight
            p.setBrush(Qt::white);
            p.drawEllipse(2, 2, 20, 20);
            p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
            p.drawLine(12, 3, 12, 21);
            p.drawLine(3, 12, 21, 12);
            p.setPen(QPen(Qt::black, 2));
            p.drawLine(12, 12, 17, 6);
            p.setBrush(QColor(220, 130, 0));
            p.setPen(QPen(Qt::black, 1));
            p.drawEllipse(14, 3, 6, 6);
            break;
    }
    return QIcon(pixmap);
}

// The action of button cmdTB `index`, 1..5: the actions are in button order.
StepAction ButtonAction(int index) { return static_cast<StepAction>(index - 1); }

}  // namespace

frmControl::frmControl(StepSequence& steps, GlobalValues& globals, QWidget* parent)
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
        button->setIcon(ButtonIcon(index));
        button->setIconSize(QSize(kIconSize, kIconSize));
        button->setAutoRaise(true);
        button->setEnabled(false);
        connect(button, &QToolButton::clicked, this,
                [this, index] { Guarded([this, index] { steps_.Act(ButtonAction(index)); }); });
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
    connect(gridControl_, &QTableWidget::cellClicked, this,
            [this](int row, int) { Guarded([this, row] { steps_.GridClick(row); }); });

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
    layout->setSizeConstraint(QLayout::SetFixedSize);

    initGridControl();
}

void frmControl::initGridControl() {
    const int rows = steps_.RowCount();
    gridControl_->clear();
    gridControl_->setColumnCount(2);
    gridControl_->setRowCount(rows);
    gridControl_->setColumnWidth(0, Pixels(500));
    gridControl_->setColumnWidth(1, Pixels(1700));
    for (int row = 0; row < rows; ++row) gridControl_->setRowHeight(row, Pixels(315));
    gridControl_->setFixedSize(Pixels(2500), Pixels(rows * 315 + 120));

    const QColor fixed = palette().color(QPalette::Button);
    for (int row = 0; row < rows; ++row) {
        auto* label = new QTableWidgetItem(QString::fromStdString(steps_.StepLabel(row)));
        auto* description =
            new QTableWidgetItem(QString::fromStdString(steps_.StepDescription(row)));
        label->setFlags(Qt::ItemIsEnabled);
        description->setFlags(Qt::ItemIsEnabled);
        label->setBackground(fixed);
        description->setBackground(row == 0 ? fixed : kOtherStep);
        gridControl_->setItem(row, 0, label);
        gridControl_->setItem(row, 1, description);
    }

    for (int index = 1; index <= 5; ++index) {
        cmdTB_[index - 1]->setEnabled(
            steps_.Enabled(StepSequence::ButtonCommand(ButtonAction(index))));
    }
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
    for (int r = 1; r < gridControl_->rowCount(); ++r) {
        if (QTableWidgetItem* item = gridControl_->item(r, 1)) {
            item->setBackground(r == row ? kCurrentStep : kOtherStep);
        }
    }
}

void frmControl::EnableCommand(StepCommand command, bool enabled) {
    for (int index = 1; index <= 5; ++index) {
        if (StepSequence::ButtonCommand(ButtonAction(index)) == command)
            cmdTB_[index - 1]->setEnabled(enabled);
    }
}

void frmControl::Guarded(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& fault) {
        steps_.Messages().Show(fault.what(), "Veltrim", MessageIcon::Critical);
    }
}

}  // namespace veltrim
