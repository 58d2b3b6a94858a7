#pragma once
// TEMPORARY STUB (not committed)
#include <QTableWidget>

#include "job/balancing_job.h"
namespace veltrim {
class RunDataGrid : public QTableWidget {
    Q_OBJECT
  public:
    RunDataGrid(BalancingJob& job, QWidget* parent = nullptr) : QTableWidget(parent), job_(job) {
        setObjectName("gridData");
    }
    void SetChannel(int) {}
    void BuildRunGrid() {}
    void UpdateGridData(int) {}
    void SelectStepOfCurrentColumn() {}
    bool Editing() const { return false; }
    void HideEditor() {}
  signals:
    void runDataEdited();

  private:
    BalancingJob& job_;
};
}  // namespace veltrim
