#include "annotations/frm_comments.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>
#include <functional>

#include "annotations/comment_list.h"
#include "widgets/child_window_place.h"
#include "widgets/drawn_pictures.h"
#include "widgets/guarded.h"
#include "widgets/twips.h"

namespace veltrim {
namespace {

// Sizes as designed, in twips.
constexpr int kButtonWidth = 375, kButtonHeight = 285;
constexpr int kBoxHeight = 315;
constexpr int kRowHeight = 315;
constexpr int kColumnWidths[] = {1500, 500, 5000};
constexpr double kBoxPointSize = 8.25;
// A date and time as wide as they come in most fonts.
constexpr const char* kWidestDate = "28-Sep-2026 22:22";

// Enter moves on to the next control as Tab does, after the box has taken the key itself: the
// note box keeps the line break it puts in.
class EnterMovesOn : public QObject {
  public:
    explicit EnterMovesOn(QWidget* box) : QObject(box), box_(box) { box->installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override {
        if (passingOn_ || event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        {
            QScopedValueRollback<bool> passing(passingOn_, true);
            QKeyEvent enter(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
            QCoreApplication::sendEvent(box_, &enter);
        }
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(box_, &tab);
        return true;
    }

  private:
    QWidget* box_;
    bool passingOn_ = false;
};

// A right-button press on the grid asks for the comment menu and is kept from the grid, so the
// current row stays the one the operator chose with the left button or the keys.
class RightPressWatch : public QObject {
  public:
    RightPressWatch(QWidget* viewport, std::function<void(const QPoint&)> pressed)
        : QObject(viewport), pressed_(std::move(pressed)) {
        viewport->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress &&
            event->type() != QEvent::MouseButtonDblClick) {
            return false;
        }
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::RightButton) return false;
        if (event->type() == QEvent::MouseButtonPress) {
            pressed_(mouse->globalPosition().toPoint());
        }
        return true;
    }

  private:
    std::function<void(const QPoint&)> pressed_;
};

QToolButton* PictureButton(const char* name, const char* tooltip, const QIcon& icon,
                           QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setIcon(icon);
    return button;
}

// The engine keeps line breaks as CR LF; a cell wants LF alone.
QString CellText(const std::string& text) {
    return QString::fromStdString(text).replace("\r\n", "\n");
}

}  // namespace

frmComments::frmComments(BalancingJob& job, QWidget* parent)
    : QWidget(parent), job_(job), g_(job.Globals()) {
    setObjectName("frmComments");
    setWindowTitle("Comments");
    setAttribute(Qt::WA_DeleteOnClose);
    BuildControls();
    job_.Listen(*this);
    showComments();
    LayoutCommentControls();
    SetupCommentGrid();
    ShowCommentRows();
}

frmComments::~frmComments() { job_.Forget(*this); }

QWidget* frmComments::Frame() const { return FrameOf(const_cast<frmComments*>(this)); }

void frmComments::BuildControls() {
    cmdAddComment_ = PictureButton("cmdAddComment", "Add Comment", AddNotePicture(), this);
    connect(cmdAddComment_, &QToolButton::clicked, this, &frmComments::AddClicked);

    QFont boxFont = font();
    boxFont.setPointSizeF(kBoxPointSize);

    lblDATE_ = new QLabel(this);
    lblDATE_->setObjectName("lblDATE");
    lblDATE_->setAccessibleName("Date of the new comment");
    lblDATE_->setFont(boxFont);

    txtINITS_ = new QLineEdit(this);
    txtINITS_->setObjectName("txtINITS");
    txtINITS_->setToolTip("Initials");
    txtINITS_->setAccessibleName("Initials");
    txtINITS_->setFont(boxFont);
    new EnterMovesOn(txtINITS_);
    connect(txtINITS_, &QLineEdit::textChanged, this, &frmComments::ShowTypingDate);

    txtWORDS_ = new QPlainTextEdit(this);
    txtWORDS_->setObjectName("txtWORDS");
    txtWORDS_->setToolTip("Comment");
    txtWORDS_->setAccessibleName("Comment");
    txtWORDS_->setFont(boxFont);
    txtWORDS_->setTabChangesFocus(true);
    txtWORDS_->document()->setDocumentMargin(1);
    new EnterMovesOn(txtWORDS_);
    connect(txtWORDS_, &QPlainTextEdit::textChanged, this, &frmComments::ShowTypingDate);

    gridComments_ = new QTableWidget(this);
    gridComments_->setObjectName("gridComments");
    gridComments_->setAccessibleName("Comments");
    // The comment menu is the main window's, asked for by the signal; no other menu opens here.
    gridComments_->setContextMenuPolicy(Qt::PreventContextMenu);
    gridComments_->viewport()->setContextMenuPolicy(Qt::PreventContextMenu);
    new RightPressWatch(gridComments_->viewport(), [this](const QPoint& global) {
        emit commentMenuRequested(QString::fromStdString(DeleteCommentCaption(CurrentRow())),
                                  global);
    });

    cmdDelComment_ =
        PictureButton("cmdDelComment", "Delete ALL Comments", DeleteNotesPicture(), this);
    connect(cmdDelComment_, &QToolButton::clicked, this, &frmComments::DeleteAllClicked);

    // Enter in the note box goes on to the button that adds it.
    setTabOrder(txtINITS_, txtWORDS_);
    setTabOrder(txtWORDS_, cmdAddComment_);
    setTabOrder(cmdAddComment_, gridComments_);
    setTabOrder(gridComments_, cmdDelComment_);
}

// The controls keep their designed places, except where the font needs more room for the date;
// the note box and the grid take the window's width and height (FitToWindow), so nothing a
// technician reads is cut at the window's stored size.
void frmComments::LayoutCommentControls() {
    const int buttonLeft = 60, top = 60;
    cmdAddComment_->setGeometry(Pixels(buttonLeft), Pixels(top), Pixels(kButtonWidth),
                                Pixels(kButtonHeight));

    const int labelLeft = buttonLeft + kButtonWidth + 120, labelWidth = 1500;
    const int dateWidth =
        std::max(Pixels(labelWidth), lblDATE_->fontMetrics().horizontalAdvance(kWidestDate) + 4);
    lblDATE_->setGeometry(Pixels(labelLeft), Pixels(top), dateWidth, Pixels(kBoxHeight));

    const int initialsLeft = labelLeft + labelWidth + 30, initialsWidth = 470;
    txtINITS_->setGeometry(std::max(Pixels(initialsLeft), lblDATE_->geometry().right() + 3),
                           Pixels(top), Pixels(initialsWidth), Pixels(kBoxHeight));
    txtINITS_->clear();

    const int wordsLeft = initialsLeft + initialsWidth + 30;
    txtWORDS_->move(std::max(Pixels(wordsLeft), txtINITS_->geometry().right() + 3), Pixels(top));
    txtWORDS_->clear();

    const int gridTop = top + kBoxHeight + 120;
    gridComments_->move(Pixels(labelLeft), Pixels(gridTop));
    cmdDelComment_->setGeometry(Pixels(buttonLeft), Pixels(gridTop + 60), Pixels(kButtonWidth),
                                Pixels(kButtonHeight));
    FitToWindow();
    // Clearing the boxes is no typing: the date label starts empty.
    lblDATE_->clear();
}

void frmComments::FitToWindow() {
    const int margin = Pixels(60);
    const int wordsLeft = txtWORDS_->x();
    txtWORDS_->resize(std::max(width() - margin - wordsLeft, Pixels(1500)), Pixels(kBoxHeight));
    // The grid shows its five notes whole; only a window smaller than that scrolls.
    const int rows = gridComments_->horizontalHeader()->height() +
                     kComments * gridComments_->verticalHeader()->defaultSectionSize() +
                     2 * gridComments_->frameWidth();
    const int columns = gridComments_->columnWidth(0) + gridComments_->columnWidth(1) +
                        Pixels(1500) + 2 * gridComments_->frameWidth();
    gridComments_->resize(std::max(width() - margin - gridComments_->x(), columns),
                          std::max(height() - margin - gridComments_->y(), rows));
}

void frmComments::SetupCommentGrid() {
    gridComments_->setRowCount(kComments);
    gridComments_->setColumnCount(3);
    gridComments_->setHorizontalHeaderLabels({"Date", "Init", "Comment"});
    gridComments_->verticalHeader()->hide();
    gridComments_->verticalHeader()->setMinimumSectionSize(1);
    gridComments_->verticalHeader()->setDefaultSectionSize(Pixels(kRowHeight));
    gridComments_->horizontalHeader()->setFixedHeight(Pixels(kRowHeight));
    gridComments_->horizontalHeader()->setHighlightSections(false);
    for (int column = 0; column < 3; ++column) {
        gridComments_->setColumnWidth(column, Pixels(kColumnWidths[column]));
    }
    // The date column widens when the font needs more for a whole date and time; the comment
    // column takes what the grid has left, so no sideways scroll bar covers the last note.
    const int dateWidth = gridComments_->fontMetrics().horizontalAdvance(kWidestDate) + 10;
    gridComments_->setColumnWidth(0, std::max(Pixels(kColumnWidths[0]), dateWidth));
    gridComments_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    gridComments_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gridComments_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridComments_->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridComments_->setSelectionMode(QAbstractItemView::SingleSelection);
    gridComments_->setWordWrap(false);
    // The texts are blank-padded to their length: an ellipsis would mark every short note as cut.
    gridComments_->setTextElideMode(Qt::ElideNone);
    for (int row = 0; row < kComments; ++row) {
        for (int column = 0; column < 3; ++column) {
            auto* item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setTextAlignment(column == 1 ? Qt::AlignCenter
                                               : Qt::AlignLeft | Qt::AlignVCenter);
            gridComments_->setItem(row, column, item);
        }
    }
    gridComments_->setCurrentCell(0, 0);  // the top note, as a grid opens
}

void frmComments::ShowCommentRows() {
    const std::array<CommentRow, kComments> rows = CommentRows(g_.Setup.Analyzer);
    for (int row = 0; row < kComments; ++row) {
        const CommentRow& shown = rows[std::size_t(row)];
        gridComments_->item(row, 0)->setText(QString::fromStdString(shown.date));
        gridComments_->item(row, 1)->setText(QString::fromStdString(shown.initials));
        gridComments_->item(row, 2)->setText(CellText(shown.text));
        // A note longer than its column is read whole in its tooltip.
        gridComments_->item(row, 2)->setToolTip(CellText(shown.text));
    }
}

void frmComments::ShowTypingDate() {
    lblDATE_->setText(QString::fromStdString(CommentDateText(job_.Time().Now())));
}

void frmComments::AddClicked() {
    job_.AddComment(txtINITS_->text().toStdString(), txtWORDS_->toPlainText().toStdString());
}

void frmComments::DeleteAllClicked() { job_.DeleteAllComments(); }

// ---- the comment menu's items

int frmComments::CurrentRow() const { return gridComments_->currentRow() + 1; }

void frmComments::mnuPUdelete() { job_.DeleteComment(CurrentRow()); }

void frmComments::mnuPUmoveup() { job_.MoveCommentUp(CurrentRow()); }

void frmComments::mnuPUmovedown() { job_.MoveCommentDown(CurrentRow()); }

// ---- place and lifecycle

void frmComments::showComments() {
    isPositioning_ = true;
    if (g_.ShuttingDown != kFalse) return;  // stays positioning: nothing is stored any more
    job_.MarkCommentsWindowOpen(true);
    RestoreLocation();
    isPositioning_ = false;
    SaveLocation();
}

void frmComments::RestoreLocation() {
    QScopedValueRollback<bool> positioning(isPositioning_, true);
    PlaceFrame(Frame(), UsableParts(CommentsWindowRect(g_.Layout)));
}

void frmComments::SaveLocation() { job_.SaveCommentsWindowRect(TwipsRectOf(Frame())); }

void frmComments::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitToWindow();
    if (!isPositioning_) SaveLocation();
}

// Leaving the window stores its place too, since a move alone brings no resize. The frame exists
// only once the main window has put the window into it, so it is watched from the first showing.
void frmComments::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!frame || watchingFrame_) return;
    watchingFrame_ = true;
    connect(frame, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates before, Qt::WindowStates now) {
                const bool left =
                    before.testFlag(Qt::WindowActive) && !now.testFlag(Qt::WindowActive);
                if (left && g_.ShuttingDown == kFalse) SaveLocation();
            });
}

void frmComments::Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    if (g_.ShuttingDown != kFalse) return;  // the layout keeps the window marked open
    job_.MarkCommentsWindowOpen(false);
    SaveLocation();
    job_.SaveLayout();
}

void frmComments::closeEvent(QCloseEvent* event) {
    Guarded(job_.Messages(), [this] { Unload(); });
    event->accept();
}

}  // namespace veltrim
