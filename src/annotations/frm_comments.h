#pragma once

#include <QWidget>

#include "job/balancing_job.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QToolButton;

namespace veltrim {

// The comments window (caption "Comments"): shows the project's five notes and lets the operator
// add, delete and reorder them. The notes live only in the project record, changed through the
// job; the window itself keeps nothing but its place in the layout. Meant to live in a
// QMdiSubWindow; the main window opens it, shows the comment context menu for it and closes it.
class frmComments : public QWidget, public JobListener {
    Q_OBJECT

  public:
    // The window's load: places itself, lays out its controls and shows the notes.
    explicit frmComments(BalancingJob& job, QWidget* parent = nullptr);
    ~frmComments() override;

    // The job's comments were added, deleted or reordered.
    void CommentsChanged() override { ShowCommentRows(); }

    // Marks the window open in the layout and places it at the stored rectangle.
    void showComments();
    // Stores the window's rectangle (its frame in the main window) in the layout.
    void SaveLocation();
    // The stored rectangle, or the defaults, applied to the frame.
    void RestoreLocation();
    // The notes as the record holds them.
    void ShowCommentRows();

    // The comment context menu's items, on the grid's current row.
    void mnuPUdelete();
    void mnuPUmoveup();
    void mnuPUmovedown();
    // The grid's current row, 1 for the newest note to 5; 0 when no row is current.
    int CurrentRow() const;

    // The window closes: unless the program is shutting down, it no longer counts as open and its
    // place goes to the layout file.
    void Unload();

  signals:
    // A right-button press on the grid: the main window shows its comment menu with this caption
    // on the delete item.
    void commentMenuRequested(const QString& deleteCaption, const QPoint& global);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildControls();
    void LayoutCommentControls();
    // The note box and the grid follow the window's size.
    void FitToWindow();
    void SetupCommentGrid();
    void ShowTypingDate();
    void AddClicked();
    void DeleteAllClicked();
    QWidget* Frame() const;  // the sub-window around this one, or this one

    BalancingJob& job_;
    const GlobalValues& g_;
    bool isPositioning_ = false;
    bool unloaded_ = false;
    bool watchingFrame_ = false;

    QToolButton* cmdAddComment_;
    QLabel* lblDATE_;
    QLineEdit* txtINITS_;
    QPlainTextEdit* txtWORDS_;
    QTableWidget* gridComments_;
    QToolButton* cmdDelComment_;
};

}  // namespace veltrim
