#include "display/run_data_grid.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "core/scoped_flag.h"
#include "display/run_grid_rules.h"
#include "widgets/grid_cell_editor.h"
#include "widgets/guarded.h"
#include "widgets/twips.h"

namespace veltrim {
namespace {

constexpr int kLabelColumnTwips = 1200;
constexpr int kRunColumnTwips = 800;
constexpr int kGridHeightTwips = 1355;
// The widest text a run column shows: a value of 100000 and up in the shared number format.
constexpr const char* kWidestValue = "8.888E+05";

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

RunDataGrid::RunDataGrid(BalancingJob& job, QWidget* parent)
    : QTableWidget(parent), job_(job), g_(job.Globals()) {
    setObjectName("gridData");
    setAccessibleName("Run Data");
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    txtData_ = new QLineEdit(this);
    txtData_->setObjectName("txtData");
    txtData_->setAccessibleName("Run Data Value");
    cellEditor_ = new GridCellEditor(this, txtData_, {}, false);
    // The fixed cells and, without a channel, the channel rows take no value.
    cellEditor_->cellOpening = [this](int) {
        return !RunGridCellEditable(currentRow(), currentColumn(), PlaneCount(), channel_);
    };
    cellEditor_->cellAfterEnter = [this](GridCell from, bool backwards) {
        return RunGridCellAfterEnter(from, PlaneCount(), backwards);
    };
    cellEditor_->cellEdited = [this](int row, int column, const QString& typed) {
        Guarded(job_.Messages(), [&] { CellEdited(row, column, typed); });
    };
    // With eight planes the columns scroll sideways, which would leave the editor over another
    // cell.
    connect(horizontalScrollBar(), &QAbstractSlider::valueChanged, cellEditor_,
            [this] { cellEditor_->Commit(); });
    connect(this, &QTableWidget::currentCellChanged, this, [this](int, int column) {
        if (!quietCursor_) Guarded(job_.Messages(), [&] { EnterCell(column); });
    });
    BuildRunGrid();
}

int RunDataGrid::PlaneCount() const { return g_.Log.PlaneCount; }

bool RunDataGrid::Editing() const { return cellEditor_->Editing(); }

void RunDataGrid::HideEditor() { cellEditor_->Drop(); }

void RunDataGrid::SetChannel(int channel) {
    channel_ = channel;
    BuildRunGrid();
}

void RunDataGrid::BuildRunGrid() {
    // A half-typed value belongs to the layout it was typed in; after a new plane count or
    // channel its cell means something else.
    cellEditor_->Drop();
    ScopedFlag quiet(quietCursor_);
    const int columns = RunGridColumnCount(PlaneCount());
    setRowCount(0);
    setColumnCount(0);
    setRowCount(kRunGridRows);
    setColumnCount(columns);
    cellEditor_->SetExtent({kSpeedRow, kPhase1xRow, 1, columns - 1});
    SizeCells();
    for (int r = 0; r < kRunGridRows; ++r) {
        for (int c = 0; c < columns; ++c) setItem(r, c, NewCell(r, c));
    }
    ShowFixedTexts();
    // On the run acquisition writes into, so that coming to the grid selects its step.
    setCurrentCell(kSpeedRow, std::clamp(g_.CurrentRun() + 1, 1, columns - 1));
    UpdateGridData(0);
}

void RunDataGrid::SizeCells() {
    // The columns keep their widths unless the font needs more for the widest label or value.
    const int runWidth =
        std::max(Pixels(kRunColumnTwips), fontMetrics().horizontalAdvance(kWidestValue) + 8);
    setColumnWidth(
        0, std::max(Pixels(kLabelColumnTwips), fontMetrics().horizontalAdvance("Balance Run") + 8));
    for (int c = 1; c < columnCount(); ++c) setColumnWidth(c, runWidth);
    // Five rows and the frame in the grid's height, unless the font needs taller rows.
    const int rowHeight =
        std::max(Pixels(kGridHeightTwips) / kRunGridRows - 1, fontMetrics().height() + 4);
    verticalHeader()->setMinimumSectionSize(1);
    for (int r = 0; r < kRunGridRows; ++r) setRowHeight(r, rowHeight);
    // Room for the sideways scroll bar that many planes bring, so it never hides the phase row.
    setFixedHeight(kRunGridRows * rowHeight + 2 * frameWidth() +
                   horizontalScrollBar()->sizeHint().height());
}

QTableWidgetItem* RunDataGrid::NewCell(int row, int column) const {
    auto* cell = new QTableWidgetItem;
    cell->setTextAlignment(column == 0 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
    if (row == 0 || column == 0) {
        // Labels: not a cell the operator can land on, drawn like a header.
        cell->setFlags(Qt::NoItemFlags);
        cell->setBackground(palette().button());
        cell->setForeground(palette().buttonText());
    } else {
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
    return cell;
}

void RunDataGrid::ShowFixedTexts() {
    for (int c = 0; c < columnCount(); ++c) {
        SetCellText(0, c, Q(RunGridFixedText(0, c, PlaneCount())));
    }
    for (int r = 1; r < rowCount(); ++r) {
        SetCellText(r, 0, Q(RunGridFixedText(r, 0, PlaneCount())));
    }
}

void RunDataGrid::UpdateGridData(int run) {
    if (run == 0) {
        for (int c = 1; c < columnCount(); ++c) ShowColumn(c);
    } else if (run + 1 < columnCount()) {
        ShowColumn(run + 1);
    }
    if (!Editing()) KeepCurrentColumnOnCurrentRun();
}

void RunDataGrid::ShowColumn(int column) {
    for (int r = kSpeedRow; r <= kPhase1xRow; ++r) {
        SetCellText(r, column, Q(RunGridCellText(g_.Log, channel_, r, column)));
    }
}

void RunDataGrid::SetCellText(int row, int column, const QString& text) {
    if (QTableWidgetItem* cell = item(row, column)) cell->setText(text);
}

// The step control or an edit may move CurrentRun elsewhere; the current column follows, so that
// coming back to the grid selects the step of the run acquisition writes into.
void RunDataGrid::KeepCurrentColumnOnCurrentRun() {
    const int column = g_.CurrentRun() + 1;
    if (column < 1 || column >= columnCount() || column == currentColumn()) return;
    ScopedFlag quiet(quietCursor_);
    setCurrentCell(std::clamp(currentRow(), int(kSpeedRow), int(kPhase1xRow)), column);
}

void RunDataGrid::SelectStepOfCurrentColumn() {
    const int column = currentColumn();
    if (column < 1 || column >= columnCount()) return;
    Guarded(job_.Messages(), [&] { job_.SelectStep(StepRowOfColumn(column, PlaneCount())); });
}

void RunDataGrid::focusInEvent(QFocusEvent* event) {
    QTableWidget::focusInEvent(event);
    // The focus the grid gets back from its own editor, or from it by a click while it is still
    // open, is no coming to the grid.
    if (Editing()) return;
    switch (event->reason()) {
        case Qt::MouseFocusReason:
            // The click that brought the focus may choose another column: its run is the one
            // the operator means, so the step follows once the click has been handled, and a
            // written run is asked about once, not the column left behind as well.
            QTimer::singleShot(0, this, [this] {
                if (!Editing()) SelectStepOfCurrentColumn();
            });
            break;
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            SelectStepOfCurrentColumn();
            break;
        default:
            break;
    }
}

void RunDataGrid::EnterCell(int column) { job_.ChooseRun(column); }

void RunDataGrid::CellEdited(int row, int column, const QString& typed) {
    const RunGridEdit edit = job_.EditRunReading(channel_, {row, column}, typed.toStdString());
    // The editor wrote the typed text into the cell; the record decides what the cell shows.
    const std::string shown = edit.outcome == RunGridEdit::Outcome::Stored
                                  ? edit.cellText
                                  : RunGridCellText(g_.Log, channel_, row, column);
    SetCellText(row, column, Q(shown));
    if (!edit.message.empty()) job_.Messages().Show(edit.message);
    if (edit.outcome == RunGridEdit::Outcome::NotANumber) cellEditor_->RefuseEdit();
}

}  // namespace veltrim
