#pragma once

#include <QToolBar>
#include <map>

class QToolButton;

namespace veltrim {

// The main window's toolbar: the acquisition switch and the picture buttons. The status line and
// the date live in the status bar, where a narrow window cannot push them out of sight.
class MainToolbar : public QToolBar {
    Q_OBJECT

  public:
    explicit MainToolbar(QWidget* parent);

    QToolButton* Switch() const { return switch_; }
    QToolButton* Button(int index) const { return buttons_.at(index); }

    // The tooltips the buttons carry while the program runs.
    void SetRuntimeTooltips();
    void SetSwitchOn(bool on);
    void SetButtonColour(int index, const QColor& colour);

  private:
    void ShowSwitchPicture(bool on);
    QToolButton* AddButton(int index, const QString& designTooltip, int icon);

    QToolButton* switch_;
    std::map<int, QToolButton*> buttons_;
};

}  // namespace veltrim
