#pragma once

#include <QToolBar>
#include <map>

class QLabel;
class QToolButton;

namespace veltrim {

// The main window's toolbar: the acquisition switch, the picture buttons, the status line and
// the date and time.
class MainToolbar : public QToolBar {
    Q_OBJECT

  public:
    explicit MainToolbar(QWidget* parent);

    QToolButton* Switch() const { return switch_; }
    QToolButton* Button(int index) const { return buttons_.at(index); }
    QLabel* Status() const { return status_; }
    QLabel* DateTime() const { return dateTime_; }

    // The tooltips the buttons carry while the program runs.
    void SetRuntimeTooltips();
    void SetSwitchOn(bool on);
    void SetButtonColour(int index, const QColor& colour);

  private:
    QToolButton* AddButton(int index, const QString& designTooltip, int icon);

    QToolButton* switch_;
    std::map<int, QToolButton*> buttons_;
    QLabel* status_;
    QLabel* dateTime_;
};

}  // namespace veltrim
