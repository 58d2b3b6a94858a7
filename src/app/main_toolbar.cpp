/*
 * Builds the toolbar from a checkable acquisition switch and a row of picture buttons. Buttons are
 * stored in buttons_ under a fixed number, by which their tips and colours are changed later. Only
 * the switch's picture is wired up here; what a click does is left to the code that uses the
 * toolbar.
 */
#include "app/main_toolbar.h"

#include <QToolButton>

#include "app/toolbar_icons.h"

namespace veltrim {
namespace {

// A picture button says nothing to a screen reader but its tooltip's words, so both change
// together.
void SetTip(QToolButton* button, const QString& tip) {
    button->setToolTip(tip);
    button->setAccessibleName(tip);
}

}  // namespace

MainToolbar::MainToolbar(QWidget* parent) : QToolBar("Toolbar", parent) {
    setObjectName("Toolbar");
    setMovable(false);
    setIconSize(QSize(28, 28));

    switch_ = new QToolButton(this);
    switch_->setObjectName("CWButton1");
    switch_->setCheckable(true);
    SetTip(switch_, "Acquisition Switch");
    switch_->setWhatsThis("Switches data acquisition from the analyzer on and off (F5).");
    // However the button changes (a click, a key, a screen reader's toggle), its picture follows.
    connect(switch_, &QToolButton::toggled, this, [this](bool on) { ShowSwitchPicture(on); });
    SetSwitchOn(false);
    addWidget(switch_);
    // The first argument is a button's fixed number, not its position: the order of the calls sets
    // the position, so 8 follows 0.
    AddButton(0, "Pause / Continue Acquisition", int(ToolbarIcon::Pause));
    addSeparator();
    AddButton(8, "Save Data", int(ToolbarIcon::SaveData));
    AddButton(9, "Save Runout Data", int(ToolbarIcon::SaveRunout));
    AddButton(15, "Apply Runout Correction", int(ToolbarIcon::ApplyRunout));
    addSeparator();
    AddButton(12, "Plot Display", int(ToolbarIcon::PlotWindow));
    AddButton(7, "Balance Weights", int(ToolbarIcon::BalanceWeights));
    addSeparator();
    AddButton(10, "Comments", int(ToolbarIcon::Comments));
    AddButton(11, "Machine Picture", int(ToolbarIcon::MachinePicture));
    AddButton(6, "Balance Toolkit...", int(ToolbarIcon::Toolkit));
}

QToolButton* MainToolbar::AddButton(int index, const QString& designTooltip, int icon) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString("cmdTB_%1").arg(index));
    button->setIcon(DrawToolbarIcon(ToolbarIcon(icon)));
    SetTip(button, designTooltip);
    button->setWhatsThis(designTooltip);
    button->setAutoFillBackground(true);
    addWidget(button);
    // Must come before SetButtonColour, which looks the button up by its number. A number used
    // twice would replace the earlier entry, leaving that button on the bar but out of reach.
    buttons_[index] = button;
    SetButtonColour(index, Qt::white);
    return button;
}

// Replaces the tips given in the constructor, while the What's This texts stay as they were.
void MainToolbar::SetRuntimeTooltips() {
    SetTip(switch_, "Acquisition ON/OFF");
    const std::map<int, QString> tips = {{0, "Pause/Continue"},
                                         {8, "Save Snapshot"},
                                         {9, "Save Runout Compensation"},
                                         {15, "Apply Runout Compensation"},
                                         {12, "Add Vibration Plot Window"},
                                         {7, "Add Balance Weights Window"},
                                         {10, "Show Comments Window"},
                                         {11, "Show Machine Graphic Window"},
                                         {6, "Balance Toolkit..."}};
    // at() throws for an unknown number, so each number listed above needs a button added in the
    // constructor.
    for (const auto& [index, tip] : tips) SetTip(buttons_.at(index), tip);
}

void MainToolbar::SetSwitchOn(bool on) {
    switch_->setChecked(on);
    // setChecked() signals only a real change. The constructor switches off a button that is
    // already off, so without this call it would start with no picture.
    ShowSwitchPicture(on);
}

void MainToolbar::ShowSwitchPicture(bool on) {
    switch_->setIcon(DrawToolbarIcon(on ? ToolbarIcon::SwitchOn : ToolbarIcon::SwitchOff));
}

void MainToolbar::SetButtonColour(int index, const QColor& colour) {
    // name() gives the colour as #rrggbb, so white becomes #ffffff and any transparency is
    // dropped. The new style sheet replaces the button's previous one entirely.
    buttons_.at(index)->setStyleSheet(
        QString("QToolButton { background-color: %1; }").arg(colour.name()));
}

}  // namespace veltrim
