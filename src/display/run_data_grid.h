#pragma once

#include <QTableWidget>
#include <functional>

#include "job/balancing_job.h"

class QLineEdit;

namespace veltrim {

class GridCellEditor;

// The run data grid under a plot window ("gridData"): one column per run slot with its speed and
// the shown channel's overall, 1x amplitude and 1x phase. Every cell is a view of a run record;
// choosing a column chooses the run acquisition writes into, and a typed value goes straight into
// the record through the in-cell editor "txtData".
class RunDataGrid : public QTableWidget {
    Q_OBJECT

  public:
    explicit RunDataGrid(BalancingJob& job, QWidget* parent = nullptr);

    // The window's channel (0 while it shows none); the grid is rebuilt for it.
    void SetChannel(int channel);
    int Channel() const { return channel_; }
    // Rows, columns, widths and labels for the job's plane count, then every column's values.
    void BuildRunGrid();
    // Run 0 refreshes every run column, any other run only its own column. An open editor keeps
    // its text.
    void UpdateGridData(int run);
    // The step of the current column, leaving CurrentRun as it is: the window was activated or
    // the operator came to the grid.
    void SelectStepOfCurrentColumn();
    bool Editing() const;
    // Hides the editor without storing its text.
    void HideEditor();

  protected:
    void focusInEvent(QFocusEvent* event) override;

  private:
    void SizeCells();
    QTableWidgetItem* NewCell(int row, int column) const;
    void ShowFixedTexts();
    void ShowColumn(int column);
    void SetCellText(int row, int column, const QString& text);
    void KeepCurrentColumnOnCurrentRun();
    void EnterCell(int column);
    void CellEdited(int row, int column, const QString& typed);
    int PlaneCount() const;

    BalancingJob& job_;
    const GlobalValues& g_;
    int channel_ = 0;
    bool quietCursor_ = false;  // the grid moves its own cursor: no run is chosen
    QLineEdit* txtData_;
    GridCellEditor* cellEditor_;
};

}  // namespace veltrim
