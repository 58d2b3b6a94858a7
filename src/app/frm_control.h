#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "app/step_sequence.h"

class QLabel;
class QTableWidget;
class QToolButton;

namespace veltrim {

// The control window (caption "Control"): shows the balance steps as a grid with the current step
// in green, offers the step buttons cmdTB 1..5 and the live speed, and hands every click to the
// step sequence. Meant to live in a QMdiSubWindow.
//
// The main window's StepHost forwards to the open control window:
//   EnableCommand(command, on)  -> EnableCommand(command, on)   (the five button commands)
//   SetStepLabel(row, label)    -> SetStepLabel(row, label)
//   HighlightStep(row)          -> HighlightStep(row)
// and calls initGridControl() after a configuration change and UpdateRPM() on every display tick.
class frmControl : public QWidget {
    Q_OBJECT

  public:
    // Builds the grid at once (initGridControl).
    frmControl(StepSequence& steps, GlobalValues& globals, QWidget* parent = nullptr);

    // Rebuilds the grid for the current plane count, takes the buttons' states and the marks
    // from the step sequence and shows the current step.
    void initGridControl();
    // The speed label: the live speed while acquisition is on, empty otherwise.
    void UpdateRPM();

    void SetStepLabel(int row, const std::string& label);
    void HighlightStep(int row);
    // Only the buttons' commands (cmdTB 1..5) concern this window; others are ignored.
    void EnableCommand(StepCommand command, bool enabled);

  private:
    void Guarded(const std::function<void()>& action);

    StepSequence& steps_;
    GlobalValues& g_;
    QTableWidget* gridControl_;
    std::array<QToolButton*, 5> cmdTB_{};  // cmdTB 1..5 at 0..4
    QLabel* lblRPM_;
};

}  // namespace veltrim
