#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "core/grid_moves.h"

class QLineEdit;
class QTableWidget;

namespace veltrim {

// The in-cell text editor of a grid, with the keys every editable grid of the program shares:
// typing on the grid or double-clicking a cell opens the editor over the cell; Enter and Tab store
// the edit and give the focus back to the grid; Esc leaves the cell as it was; Up and Down store it
// and move one row. After Enter the current cell moves on (CellAfterEnter). An editor that loses
// the focus otherwise stores its edit too, so no typed value is left pending out of sight.
//
// Rows and columns are the QTableWidget's own (0-based); `extent` names the editable cells.
class GridCellEditor : public QObject {
    Q_OBJECT

  public:
    GridCellEditor(QTableWidget* grid, QLineEdit* editor, GridExtent extent, bool enterWrapsRows);

    void SetExtent(const GridExtent& extent) { extent_ = extent; }
    // Opens the editor on the current cell: with the cell's text and the caret at its end for a
    // code of 0..32 (a double click is 0), else with that one character typed.
    void OpenCellEditor(int code);
    // Stores a pending edit (the editor's text into the cell it was opened on) and hides the
    // editor; nothing when it is hidden. False when the owner refused the text (RefuseEdit).
    bool Commit();
    bool Editing() const;
    // Hides the editor and stores nothing.
    void Drop();
    // For cellEdited: the typed text is no value the cell takes. The editor opens again over its
    // cell with the text selected for retyping, and the key that stored it does not move on.
    void RefuseEdit() { refused_ = true; }

    // Asked first whenever a cell is to open (with the code above); returning true means the
    // owner opened the cell itself (a list, say) or left it closed, so the text editor stays
    // hidden.
    std::function<bool(int code)> cellOpening;

    // Called after an edit reached its cell, with the cell and the typed text; it writes the cell's
    // text as stored.
    std::function<void(int row, int column, const QString& typed)> cellEdited;

    // Where Enter moves the current cell when a grid moves its own way; CellAfterEnter otherwise.
    std::function<GridCell(GridCell from, bool backwards)> cellAfterEnter;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool EditorKey(int key, Qt::KeyboardModifiers modifiers);
    // Whether the editor loses the focus to a click on its own grid.
    bool FocusGoesToGrid(QEvent* event) const;
    // The editor still shows the text its cell refused, untouched since.
    bool RefusedTextStands() const;
    bool ClickOnGrid(QEvent* event);
    void MoveTo(GridCell cell);
    void Hide();

    QTableWidget* grid_;
    QLineEdit* editor_;
    GridExtent extent_;
    bool enterWrapsRows_;
    GridCell editing_;
    bool hiding_ = false;
    bool refused_ = false;
    std::optional<QString> refusedText_;
    bool swallowingClick_ = false;  // a refusal spent the press; its release and moves go too
};

}  // namespace veltrim
