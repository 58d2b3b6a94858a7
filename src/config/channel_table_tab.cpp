/*
 * Puts the channel table on screen and turns clicks, keys and focus changes into edits of the
 * working copy. The grid's items only mirror the texts held by table_: an edit goes to table_
 * first, then ShowTable rewrites the cells, so a refused value vanishes by itself. A shared text
 * box and one combo box per list column are laid over the cell being edited; openList_, listRow_
 * and listColumn_ say which list is open and where. The menu and button actions call CommitCell
 * before they act, so a value still in an editor counts. Grid rows start at 0, channels at 1.
 */
#include "config/channel_table_tab.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <string_view>
#include <vector>

#include "widgets/grid_cell_editor.h"
#include "widgets/twips.h"

namespace veltrim {
namespace {

// Designed widths in twips. BuildGrid applies them through Pixels, and FitColumns then uses them
// as lower bounds.
int ColumnTwips(int column) {
    if (column == kColNumber) return 400;
    if (column == kColType || column == kColName || column == kColIntUnits) return 1300;
    return 900;
}

Qt::Alignment ColumnAlignment(int column) {
    switch (column) {
        case kColNumber:
        case kColType:
        case kColName:
        case kColUnits:
        case kColIntegration:
        case kColIntUnits:
            return Qt::AlignCenter;
        default:
            return Qt::AlignRight | Qt::AlignVCenter;
    }
}

struct ListEditorName {
    int column;
    const char* objectName;
};
// A column listed here gets a combo box in lists_; the others stay null there. OpenListEditor uses
// lists_[column] unchecked, so each column whose EditorKind is List needs an entry.
constexpr ListEditorName kListEditors[] = {
    {kColType, "cmbIType"},       {kColUnits, "cmbUnits"},
    {kColFsv, "cmbFSV"},          {kColIntegration, "cmbIntegration"},
    {kColIntUnits, "cmbIntUnts"}, {kColRotation, "cmbRotation"},
    {kColTrigDir, "cmbTrigDir"},
};

QString Header(int column) {
    return QString::fromUtf8(ChannelHeaders[column].data(), int(ChannelHeaders[column].size()));
}

// Every entry a list column's editor can offer, whatever the channel's type.
std::vector<std::string_view> ListChoices(int column) {
    auto all = [](const auto& names) {
        return std::vector<std::string_view>(names.begin(), names.end());
    };
    switch (column) {
        case kColType:
            return all(TypeNames);
        case kColFsv:
            return all(FsvChoices);
        case kColIntegration:
            return all(IntegrationNames);
        case kColIntUnits:
            return all(IntUnitNames);
        case kColRotation:
            return all(RotationNames);
        case kColTrigDir:
            return all(SlopeNames);
        // Text columns have no entries. Units also lands here because its entries depend on the
        // type; FitColumns measures them through UnitChoices instead.
        default:
            return {};
    }
}

}  // namespace

// The designed widths cut the headers, the default names and the longest list entries in most
// fonts: each column is as wide as its header, its texts and the entries its list offers, and the
// grid opens showing every column, as far as the screen allows.
void ChannelTableTab::FitColumns() {
    // Headers and cells may use different fonts, so each text is measured with the metrics of the
    // part that draws it.
    const QFontMetrics cell = gridCHNL_->fontMetrics();
    const QFontMetrics header = gridCHNL_->horizontalHeader()->fontMetrics();
    constexpr int kCellPadding = 12;
    constexpr int kListArrow = 24;  // a drop-down list's button beside its text
    int total = 2 * gridCHNL_->frameWidth();
    for (int column = 0; column < kChannelColumns; ++column) {
        int width = std::max(Pixels(ColumnTwips(column)),
                             header.horizontalAdvance(Header(column).trimmed()) + kCellPadding);
        std::vector<std::string_view> entries = ListChoices(column);
        if (column == kColUnits) {
            // Walks the type codes up to, but not including, kUnused, which has no units; this
            // relies on the codes of the real types being consecutive.
            for (int16_t type = kAccelerometer; type < kUnused; ++type) {
                for (const std::string& unit : UnitChoices(type)) {
                    width = std::max(width, cell.horizontalAdvance(QString::fromStdString(unit)) +
                                                kCellPadding + kListArrow);
                }
            }
        }
        for (std::string_view entry : entries) {
            const QString text = QString::fromUtf8(entry.data(), int(entry.size()));
            width = std::max(width, cell.horizontalAdvance(text) + kCellPadding + kListArrow);
        }
        // Reads the items' texts, so ShowTable must have filled them before. Texts that grow later
        // do not widen the column, since only the constructor fits the widths.
        for (int row = 0; row < kChannels; ++row) {  // the names and values shown now
            width = std::max(
                width, cell.horizontalAdvance(gridCHNL_->item(row, column)->text()) + kCellPadding);
        }
        gridCHNL_->setColumnWidth(column, width);
        total += width;
    }
    const int rows = gridCHNL_->horizontalHeader()->height() + kChannels * Pixels(345) +
                     2 * gridCHNL_->frameWidth();
    // The dialog's frame, tabs and margins take about 80 pixels beside the grid.
    const int screenRoom = screen() ? screen()->availableGeometry().width() - 80 : total;
    // For example, columns totalling 1300 pixels on a screen 1280 wide have room for 1200: the
    // grid's minimum width becomes 1200 and its minimum height grows by the scroll bar, which
    // would otherwise take its space from the last row.
    const bool scrolls = total > screenRoom;
    gridCHNL_->setMinimumSize(
        std::min(total, screenRoom),
        rows + (scrolls ? gridCHNL_->horizontalScrollBar()->sizeHint().height() : 0));
}

// Both `copy` and `messages` must outlive the tab, as table_ keeps references to them. The build
// order matters: ShowTable fills the items BuildGrid made, and FitColumns measures the filled
// cells.
ChannelTableTab::ChannelTableTab(ConfigWorkingCopy& copy, MessageSink& messages, QWidget* parent)
    : QWidget(parent), table_(copy.Channels, messages) {
    setObjectName("ChannelTableTab");
    BuildGrid();
    BuildListEditors();
    ShowTable();
    FitColumns();
    // This already fires the currentCellChanged handler although neither button exists yet, which
    // is why EnableSetFromSignal and ShowCalibrateState test their button for null.
    gridCHNL_->setCurrentCell(0, kColType);
    cmdCalibrate_ = new QPushButton("Calibrate...", this);
    cmdCalibrate_->setObjectName("cmdCalibrate");
    cmdCalibrate_->setAccessibleName("Calibrate...");
    cmdCalibrate_->setToolTip(
        "Measure a known signal on the current channel's input and set its sensitivity or full "
        "scale");
    // Push buttons in a dialog are auto-default, so without this Enter could press the button
    // while the operator is working in the table.
    cmdCalibrate_->setAutoDefault(false);
    connect(cmdCalibrate_, &QPushButton::clicked, this, [this] {
        // Stores a value still being edited before anyone answers the signal, which carries the
        // channel number counted from 1.
        CommitCell();
        emit calibrationAsked(table_.CurrentRow());
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gridCHNL_);

    cmdSetFromSignal_ = new QPushButton("Set from signal", this);
    cmdSetFromSignal_->setObjectName("cmdSetFromSignal");
    cmdSetFromSignal_->setAccessibleName("Set from signal");
    cmdSetFromSignal_->setToolTip(
        "Set the tach's trigger level and slope from the signal the analyzer gives");
    cmdSetFromSignal_->setAutoDefault(false);
    cmdSetFromSignal_->hide();
    connect(cmdSetFromSignal_, &QPushButton::clicked, this, &ChannelTableTab::SetFromSignalClicked);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSetFromSignal_);
    buttons->addWidget(cmdCalibrate_);
    buttons->addStretch();
    layout->addLayout(buttons);
    // The earlier call from the cell-change handler found no button, so the state for the first
    // channel is set here.
    ShowCalibrateState();
}

// An empty `set` hides the button again; SetFromSignalClicked tests for that case too.
void ChannelTableTab::OfferSetFromSignal(std::function<int()> set) {
    setFromSignal_ = std::move(set);
    cmdSetFromSignal_->setVisible(bool(setFromSignal_));
    EnableSetFromSignal();
}

// The button belongs to the tach's row: it acts only while the operator is on that row.
void ChannelTableTab::EnableSetFromSignal() {
    if (!cmdSetFromSignal_) return;
    const int row = gridCHNL_->currentRow();
    cmdSetFromSignal_->setEnabled(row >= 0 &&
                                  table_.Channels().ChannelType[std::size_t(row)] == kTach);
}

void ChannelTableTab::SetFromSignalClicked() {
    CommitCell();
    if (!setFromSignal_) return;
    const int tach = setFromSignal_();
    if (tach < 1) return;
    // The function changed the working copy behind the table's back, so the row's cached texts
    // must be refilled before ShowTable copies them to the grid.
    table_.ChannelChanged(tach);
    ShowTable();
}

// Only a response channel measures a known signal; the tach and unused rows have none.
void ChannelTableTab::ShowCalibrateState() {
    if (!cmdCalibrate_) return;
    const int16_t type = table_.Channels().ChannelType[std::size_t(table_.CurrentRow() - 1)];
    cmdCalibrate_->setEnabled(type != kTach && type != kUnused);
}

// The open editor is committed first; left open, it could later store its older value over the
// measured one. The grid is redrawn whether or not the value was accepted.
bool ChannelTableTab::StoreMeasured(int ch, int column, double value) {
    CommitCell();
    const bool stored = table_.StoreMeasured(ch, column, value);
    ShowTable();
    return stored;
}

void ChannelTableTab::BuildGrid() {
    gridCHNL_ = new QTableWidget(kChannels, kChannelColumns, this);
    gridCHNL_->setObjectName("gridCHNL");
    gridCHNL_->setAccessibleName("Input channels");
    gridCHNL_->verticalHeader()->hide();
    gridCHNL_->setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette palette = gridCHNL_->palette();
    palette.setColor(QPalette::Base, Qt::white);
    gridCHNL_->setPalette(palette);
    auto* header = gridCHNL_->horizontalHeader();
    header->setFixedHeight(Pixels(600));
    header->setSectionResizeMode(QHeaderView::Fixed);
    gridCHNL_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int column = 0; column < kChannelColumns; ++column) {
        gridCHNL_->setHorizontalHeaderItem(column, new QTableWidgetItem(Header(column)));
        gridCHNL_->setColumnWidth(column, Pixels(ColumnTwips(column)));
        for (int row = 0; row < kChannels; ++row) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(ColumnAlignment(column));
            // The channel numbers stand as the grid's fixed column.
            if (column == kColNumber) item->setFlags(Qt::ItemIsEnabled);
            gridCHNL_->setItem(row, column, item);
        }
    }
    for (int row = 0; row < kChannels; ++row) gridCHNL_->setRowHeight(row, Pixels(345));

    txtEdit_ = new QLineEdit(this);
    txtEdit_->setObjectName("txtEdit");
    txtEdit_->setAccessibleName("Cell editor");
    // The bounds start at the Type column, which keeps the text editor off the channel numbers in
    // column 0.
    cellEditor_ = new GridCellEditor(gridCHNL_, txtEdit_,
                                     {0, kChannels - 1, kColType, kChannelColumns - 1}, false);
    cellEditor_->cellOpening = [this](int code) { return OpenEditor(code, false); };
    cellEditor_->cellEdited = [this](int row, int column, const QString& typed) {
        AfterTextEdit(row, column, typed);
    };

    connect(gridCHNL_, &QTableWidget::cellClicked, this, [this] { OpenEditor(0, true); });
    // The grid has already moved when this runs, yet an open list still stores to its own cell,
    // because CommitList goes by listRow_ and listColumn_. Only then does table_ follow to the new
    // cell, on which both button states depend.
    connect(gridCHNL_, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        CommitCell();
        table_.SetCurrentCell(Channel(row), column);
        EnableSetFromSignal();
        ShowCalibrateState();
    });
    // A list left open would stay over a cell that scrolled away.
    connect(gridCHNL_->horizontalScrollBar(), &QAbstractSlider::valueChanged, this,
            [this] { CommitCell(); });
    connect(gridCHNL_->verticalScrollBar(), &QAbstractSlider::valueChanged, this,
            [this] { CommitCell(); });
}

void ChannelTableTab::BuildListEditors() {
    for (const ListEditorName& name : kListEditors) {
        // As children of the viewport, the lists share the coordinates visualRect returns, so
        // OpenListEditor can place them without conversion.
        auto* list = new QComboBox(gridCHNL_->viewport());
        list->setObjectName(name.objectName);
        list->setAccessibleName(Header(name.column).trimmed());
        list->hide();
        list->installEventFilter(this);
        lists_[name.column] = list;
    }
}

// Rewrites every cell rather than the edited one, because one edit can alter others: a new type
// resets its whole row.
void ChannelTableTab::ShowTable() {
    for (int row = 0; row < kChannels; ++row) {
        for (int column = 0; column < kChannelColumns; ++column) {
            gridCHNL_->item(row, column)
                ->setText(QString::fromStdString(table_.CellText(Channel(row), column)));
        }
    }
}

// Returns true when nothing is left for the text editor to do: the cell is closed to editing, a
// list was opened, or a single click met a text cell.
bool ChannelTableTab::OpenEditor(int /*code*/, bool byClick) {
    const int row = gridCHNL_->currentRow();
    const int column = gridCHNL_->currentColumn();
    if (row < 0 || column < 0) return true;
    // OpenListEditor takes its channel from table_.CurrentRow(), so table_ must know the grid's
    // cell before a list opens.
    table_.SetCurrentCell(Channel(row), column);
    const CellEditorKind kind = table_.EditorKind(column);
    // A single click opens only the lists; typing or a double click opens any editor.
    if (byClick && kind != CellEditorKind::List) return true;
    if (!CellEditable(table_.Channels(), Channel(row), column)) return true;
    if (kind == CellEditorKind::List) {
        OpenListEditor(column);
        return true;
    }
    return false;  // the shared text editor opens
}

void ChannelTableTab::OpenListEditor(int column) {
    // A list still open must be stored before listRow_, listColumn_ and the entries are replaced
    // below.
    CommitCell();
    QComboBox* list = lists_[column];
    const int ch = table_.CurrentRow();
    // The entries are rebuilt at each opening, since units and integrations depend on the
    // channel's present type.
    list->clear();
    for (const std::string& entry : ListEntries(table_.Channels(), ch, column)) {
        list->addItem(QString::fromStdString(entry));
    }
    list->setCurrentIndex(ListPosition(table_.Channels(), ch, column));
    const QRect cell = gridCHNL_->visualRect(gridCHNL_->model()->index(ch - 1, column));
    list->setGeometry(cell.left(), cell.top(), cell.width(), list->sizeHint().height());
    listRow_ = ch;
    listColumn_ = column;
    // Set before the list is shown and focused, because eventFilter handles events only for the
    // list in openList_.
    openList_ = list;
    fullScaleTyped_.clear();
    list->show();
    list->setFocus();
}

// Stores the open list's choice in the cell it was opened on. Does nothing when no list is open,
// so callers need not check.
void ChannelTableTab::CommitList() {
    if (!openList_) return;
    QComboBox* list = openList_;
    openList_ = nullptr;  // the focus leaving the list would commit a second time
    // A focused editor that is hidden passes the focus on, which the grid takes as Tab.
    if (list->hasFocus()) gridCHNL_->setFocus();
    list->hide();
    const int16_t typeBefore = table_.Channels().ChannelType[std::size_t(listRow_ - 1)];
    table_.CommitList(listRow_, listColumn_, list->currentIndex());
    ShowTable();
    // A changed type can turn a response channel into the tach or an unused one, which affects the
    // Calibrate button and whoever listens for the types.
    if (table_.Channels().ChannelType[std::size_t(listRow_ - 1)] != typeBefore) {
        ShowCalibrateState();
        emit channelTypesChanged();
    }
}

// Closes the list without storing its choice. With openList_ cleared first, the focus loss that
// follows finds nothing to commit.
void ChannelTableTab::HideListEditor() {
    if (!openList_) return;
    QComboBox* list = openList_;
    openList_ = nullptr;
    gridCHNL_->setFocus();
    list->hide();
}

void ChannelTableTab::ListKey(int key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_Escape) {
        HideListEditor();
        return;
    }
    const int row = listRow_ - 1;
    // Shift+Enter and Shift+Tab move back. The keypad's Enter carries KeypadModifier itself, so
    // that flag is masked out and the key moves forward.
    const bool backwards =
        key == Qt::Key_Backtab || (modifiers & ~Qt::KeypadModifier) != Qt::NoModifier;
    const int column = ColumnAfterListKey(listColumn_, backwards);
    CommitList();
    gridCHNL_->setFocus();
    gridCHNL_->setCurrentCell(row, column);
}

void ChannelTableTab::AfterTextEdit(int row, int column, const QString& typed) {
    table_.CommitText(Channel(row), column, typed.toStdString());
    ShowTable();  // a refused value leaves the cell as it was
}

// Returns true when the key was used up. Typing "2" picks "2.00"; a "0" soon after makes "20" and
// picks "20.0", while after a pause the "0" starts a new number.
bool ChannelTableTab::FullScaleKey(const QString& text) {
    if (text.size() != 1 || !(text[0].isDigit() || text[0] == '.')) return false;
    // Keys typed in quick succession make one number, as the list's own search joins letters.
    if (!fullScaleTyping_.isValid() ||
        fullScaleTyping_.elapsed() > QApplication::keyboardInputInterval()) {
        fullScaleTyped_.clear();
    }
    fullScaleTyping_.start();
    fullScaleTyped_ += text;
    const int entry = FsvEntryTyped(fullScaleTyped_.toStdString());
    // A number that matches no entry leaves the selection alone, but the key is still used up so
    // that the list's own search does not act on it.
    if (entry >= 0) openList_->setCurrentIndex(entry);
    return true;
}

void ChannelTableTab::CommitCell() {
    cellEditor_->Commit();
    CommitList();
    EnableSetFromSignal();  // a type changed in the list may have made or unmade the tach
}

// Commits under the old rule first: a full scale chosen from the list is stored before the
// column's editor may turn into a text box.
void ChannelTableTab::AcceptAnyFullScale(bool any) {
    CommitCell();
    table_.AcceptAnyFullScale(any);
}

// Like the other Edit menu actions, this works on the current cell of table_, which the
// cell-change handler keeps in step with the grid.
void ChannelTableTab::SetDefaults() {
    CommitCell();
    table_.SetDefaults();
    ShowTable();
}

// pasteAvailable_ is kept apart from the table's own PasteAvailable, since WithdrawPaste can take
// the command back while table_ still holds its copy source.
void ChannelTableTab::CopyChannel() {
    CommitCell();
    table_.CopyChannel();
    if (!pasteAvailable_) {
        pasteAvailable_ = true;
        emit pasteAvailableChanged(true);
    }
}

void ChannelTableTab::PasteChannel() {
    if (!pasteAvailable_) return;
    CommitCell();
    // Taken after CommitCell, so a type chosen in an open list, already announced by CommitList,
    // is not announced again here.
    const ChannelConfig before = table_.Channels();
    table_.PasteChannel();
    ShowTable();
    if (table_.Channels().ChannelType != before.ChannelType) emit channelTypesChanged();
}

void ChannelTableTab::FillDown() {
    CommitCell();
    // A fill can reach several rows, so all types are compared and one signal covers every change.
    const auto typesBefore = table_.Channels().ChannelType;
    table_.FillDown();
    ShowTable();
    if (table_.Channels().ChannelType != typesBefore) emit channelTypesChanged();
}

void ChannelTableTab::FillUp() {
    CommitCell();
    const auto typesBefore = table_.Channels().ChannelType;
    table_.FillUp();
    ShowTable();
    if (table_.Channels().ChannelType != typesBefore) emit channelTypesChanged();
}

void ChannelTableTab::WithdrawPaste() {
    if (!pasteAvailable_) return;
    pasteAvailable_ = false;
    emit pasteAvailableChanged(false);
}

bool ChannelTableTab::eventFilter(QObject* watched, QEvent* event) {
    // Once CommitList or HideListEditor clears openList_, the list's remaining events, its
    // FocusOut included, pass through here untouched.
    if (watched != openList_) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::ShortcutOverride: {
            // Tab and Esc belong to the list here, not to the dialog.
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape) {
                // Accepting the override makes Qt deliver the key as an ordinary KeyPress, which
                // the next case handles.
                event->accept();
                return true;
            }
            break;
        }
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            switch (key->key()) {
                case Qt::Key_Return:
                case Qt::Key_Enter:
                case Qt::Key_Tab:
                case Qt::Key_Backtab:
                case Qt::Key_Escape:
                    ListKey(key->key(), key->modifiers());
                    // Consuming the key keeps Enter from also reaching the dialog's default
                    // button.
                    return true;
                default:
                    if (openList_ == lists_[kColFsv] && FullScaleKey(key->text())) return true;
                    break;
            }
            break;
        }
        case QEvent::FocusOut:
            // Opening the drop-down takes the focus for a moment without leaving the cell.
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) CommitList();
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace veltrim
