#pragma once

#include <QWidget>
#include <array>
#include <vector>

#include "core/messages.h"
#include "toolkit/toolkit_settings.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace veltrim {

class ResultantSketch;

// The "Resolving Wts" page of the toolkit: a list of weight vectors that grows as the operator
// types, their resultant in RW_lblResult and a polar sketch of them.
//
// Each row i (1, 2, ...) is four controls named with their row number appended, as the dialog
// and tests find them: "RW_txtWeight<i>", "RW_lblWeight<i>", "RW_txtAngle<i>", "RW_lblAngle<i>".
// Row 1 always exists. The rows sit in "ScrollArea", which "ScrollBar" moves up and down behind
// the fixed-size "ViewPort".
class ResultantVectorTab : public QWidget {
    Q_OBJECT

  public:
    // The settings and the message sink are the caller's; only the selected weight unit is read.
    ResultantVectorTab(ToolkitSettings& settings, MessageSink& messages, QWidget* parent);

    // Reads every row, redraws the sketch and writes RW_lblResult.
    void CalcResultant();
    // Every RW_lblWeight shows the selected weight unit, every RW_lblAngle the degree sign.
    void RelabelUnits();
    // The dialog's loading step for this page: row 1 and the result emptied, scroll bar off.
    void Prepare();
    // Creates row i below row i - 1; nothing when row i exists or row i - 1 does not.
    void AddVectorRow(int i);
    void UpdateVectorScroll();
    // Scrolls as little as possible to show row i's weight box (only while scrolling is on).
    void ScrollVectorIntoView(int i);
    void ClearAll();
    void ClearLast();

    int RowCount() const { return static_cast<int>(rows_.size()); }
    // Row i's boxes, 1-based; nullptr when row i does not exist.
    QLineEdit* WeightBox(int i) const;
    QLineEdit* AngleBox(int i) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Row {
        QLineEdit* RW_txtWeight = nullptr;
        QLabel* RW_lblWeight = nullptr;
        QLineEdit* RW_txtAngle = nullptr;
        QLabel* RW_lblAngle = nullptr;
    };

    static std::array<QWidget*, 4> Controls(const Row& row);
    Row MakeRow(int i);
    void DestroyLastRow();
    void LeaveAngle(int i);
    // The row (1-based) whose weight or angle box is watched, else 0.
    int RowOfWeight(const QObject* watched) const;
    int RowOfAngle(const QObject* watched) const;

    ToolkitSettings& settings_;
    MessageSink& messages_;
    std::vector<Row> rows_;
    // Set while a box is being left or rows are cleared: the focus moves and message boxes
    // those cause are not the operator leaving a box.
    bool busy_ = false;
    bool forwardingFocusOut_ = false;

    ResultantSketch* Picture1 = nullptr;
    QLabel* RW_lblDegree = nullptr;
    QWidget* ViewPort = nullptr;
    QWidget* ScrollArea = nullptr;
    QScrollBar* ScrollBar = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdClearLast = nullptr;
    QLabel* RW_lblResult = nullptr;
};

}  // namespace veltrim
