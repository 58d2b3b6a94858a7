#pragma once

#include <QDialog>

namespace veltrim {

// The operator's guide that ships with the program: what it does, a balancing job step by step
// and the keyboard shortcuts.
class HelpWindow : public QDialog {
    Q_OBJECT

  public:
    explicit HelpWindow(QWidget* parent = nullptr);
};

}  // namespace veltrim
