#include "widgets/grid_cell_editor.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>

namespace veltrim {
namespace {

constexpr int kCaretAtEnd = 1000;  // clipped by the box to its text's end

}  // namespace

GridCellEditor::GridCellEditor(QTableWidget* grid, QLineEdit* editor, GridExtent extent,
                               bool enterWrapsRows)
    : QObject(grid),
      grid_(grid),
      editor_(editor),
      extent_(extent),
      enterWrapsRows_(enterWrapsRows) {
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    editor_->setParent(grid_->viewport());
    editor_->setFrame(false);
    editor_->hide();
    grid_->installEventFilter(this);
    grid_->viewport()->installEventFilter(this);
    editor_->installEventFilter(this);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { OpenCellEditor(0); });
    // Scrolling would leave the editor over another cell.
    connect(grid_->verticalScrollBar(), &QAbstractSlider::valueChanged, this, [this] { Commit(); });
}

bool GridCellEditor::Editing() const { return editor_->isVisible(); }

void GridCellEditor::OpenCellEditor(int code) {
    if (cellOpening && cellOpening(code)) return;
    const int row = grid_->currentRow();
    const int column = grid_->currentColumn();
    if (row < extent_.firstRow || row > extent_.lastRow || column < extent_.firstColumn ||
        column > extent_.lastColumn) {
        grid_->setFocus();
        return;
    }
    editing_ = {row, column};
    const QTableWidgetItem* item = grid_->item(row, column);
    if (code >= 0 && code <= 32) {
        editor_->setText(item ? item->text() : QString());
        editor_->setCursorPosition(kCaretAtEnd);
    } else {
        editor_->setText(QString(QChar(code)));
        editor_->setCursorPosition(1);
    }
    const QRect cell = grid_->visualRect(grid_->model()->index(row, column));
    editor_->setGeometry(cell.adjusted(1, 1, -1, -1));
    editor_->show();
    editor_->setFocus();
}

void GridCellEditor::Hide() {
    // A focused editor that is hidden passes the focus on, and the grid takes that as Tab and
    // moves its current cell; so the grid takes the focus first, without that storing anything.
    hiding_ = true;
    refusedText_.reset();
    if (editor_->hasFocus()) grid_->setFocus();
    editor_->hide();
    hiding_ = false;
}

void GridCellEditor::Drop() { Hide(); }

bool GridCellEditor::Commit() {
    if (!editor_->isVisible()) return true;
    Hide();
    const QString typed = editor_->text();
    if (!grid_->item(editing_.row, editing_.column)) {
        grid_->setItem(editing_.row, editing_.column, new QTableWidgetItem);
    }
    grid_->item(editing_.row, editing_.column)->setText(typed);
    refused_ = false;
    if (cellEdited) cellEdited(editing_.row, editing_.column, typed);
    if (!refused_) return true;
    refused_ = false;
    editor_->show();
    editor_->setFocus();
    editor_->selectAll();
    refusedText_ = typed;
    return false;
}

bool GridCellEditor::FocusGoesToGrid(QEvent* event) const {
    return static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason &&
           QApplication::focusWidget() == grid_;
}

bool GridCellEditor::RefusedTextStands() const {
    return refusedText_ && editor_->isVisible() && editor_->text() == *refusedText_;
}

bool GridCellEditor::ClickOnGrid(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // The edit is stored before the click moves anything. A refused text keeps the
            // editor, its cell and the focus, and the click is spent.
            if (RefusedTextStands()) {
                editor_->setFocus();
                swallowingClick_ = true;
            } else {
                swallowingClick_ = !Commit();
            }
            return swallowingClick_;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            if (!swallowingClick_) return false;
            if (event->type() == QEvent::MouseButtonRelease) swallowingClick_ = false;
            return true;
        default:
            return false;
    }
}

void GridCellEditor::MoveTo(GridCell cell) { grid_->setCurrentCell(cell.row, cell.column); }

bool GridCellEditor::EditorKey(int key, Qt::KeyboardModifiers modifiers) {
    const GridCell from = editing_;
    switch (key) {
        case Qt::Key_Escape:
            Hide();  // stores nothing
            grid_->setFocus();
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (Commit()) grid_->setFocus();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            if (!Commit()) return true;
            grid_->setFocus();
            const bool backwards = (modifiers & ~Qt::KeypadModifier) != Qt::NoModifier;
            MoveTo(cellAfterEnter ? cellAfterEnter(from, backwards)
                                  : CellAfterEnter(from, extent_, backwards, enterWrapsRows_));
            return true;
        }
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (!Commit()) return true;
            grid_->setFocus();
            QApplication::processEvents();
            MoveTo(CellAfterArrow(from, extent_, key == Qt::Key_Up));
            return true;
        default:
            return false;
    }
}

bool GridCellEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            return EditorKey(key->key(), key->modifiers());
        }
        // Tab would otherwise move the focus past the grid before the key press is seen.
        if (event->type() == QEvent::ShortcutOverride) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape) {
                event->accept();
                return true;
            }
        }
        // A click on the grid stores the edit when the press arrives (below), where a refusal
        // can keep the click from moving the current cell; a refused text left as it was is not
        // refused a second time.
        if (event->type() == QEvent::FocusOut && !hiding_ && !FocusGoesToGrid(event) &&
            !RefusedTextStands()) {
            Commit();
        }
        return false;
    }
    if (watched == grid_->viewport()) return ClickOnGrid(event);
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        const bool typed = !text.isEmpty() && text.at(0).unicode() >= 32 &&
                           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (typed || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
            key->key() == Qt::Key_F2) {
            OpenCellEditor(typed ? text.at(0).unicode() : 0);
            return true;
        }
    }
    return false;
}

}  // namespace veltrim
