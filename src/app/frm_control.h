#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "job/step_sequence.h"

class QLabel;
class QTableWidget;
class QToolButton;

namespace veltrim {

// The control window (caption "Control"): shows the balance steps as a grid with the current step
// in green, offers the step buttons cmdTB 1..5 and the live speed, and hands every click to the
// step sequence. Meant to live in a QMdiSubWindow.
//
// The step list is the main window's view of the job: the main window shows the job's step
// labels, highlight and button commands here (SetStepLabel, HighlightStep, EnableCommand),
// rebuilds the grid when a project opens (initGridControl) and refreshes the speed on every
// display tick (UpdateRPM).
class frmControl : public QWidget {
    Q_OBJECT

  public:
    // Builds the grid at once (initGridControl).
    frmControl(StepSequence& steps, const GlobalValues& globals, QWidget* parent = nullptr);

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
    StepSequence& steps_;
    const GlobalValues& g_;
    QTableWidget* gridControl_;
    std::array<QToolButton*, 5> cmdTB_{};  // cmdTB 1..5 at 0..4
    QLabel* lblRPM_;
};

}  // namespace veltrim
