// The main window's comments and machine picture windows: one of each at most, their context
// menus, and the Edit menu's picture commands.

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include "annotations/frm_comments.h"
#include "annotations/frm_mtg.h"
#include "annotations/machine_picture_commands.h"
#include "app/frm_main.h"

namespace veltrim {
namespace {

// A small fixed child: a close box, no minimise or maximise button.
constexpr Qt::WindowFlags kCloseBoxOnly = Qt::SubWindow | Qt::CustomizeWindowHint |
                                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                          Qt::WindowCloseButtonHint;

}  // namespace

// A QPointer turns null by itself when its window is destroyed, so closing the window needs no
// bookkeeping here and a caller has to test the result.
frmComments* frmMain::CommentsWindow() const { return comments_; }
frmMTG* frmMain::PictureWindow() const { return picture_; }

// Both menus are built once and outlive the windows they serve. Each comment handler therefore
// tests comments_ at the moment of the click instead of holding on to a window.
void frmMain::BuildAnnotationMenus() {
    mnuPUcomments_ = new QMenu(this);
    mnuPUcomments_->setObjectName("mnuPUcomments");
    QAction* remove = mnuPUcomments_->addAction("Delete Comment");
    remove->setObjectName("mnuPUcomment_1");
    mnuPUcomments_->addSeparator();
    QAction* up = mnuPUcomments_->addAction("Move Comment Up");
    up->setObjectName("mnuPUcomment_3");
    QAction* down = mnuPUcomments_->addAction("Move Comment Down");
    down->setObjectName("mnuPUcomment_4");
    connect(remove, &QAction::triggered, this, [this] {
        if (comments_) comments_->mnuPUdelete();
    });
    connect(up, &QAction::triggered, this, [this] {
        if (comments_) comments_->mnuPUmoveup();
    });
    connect(down, &QAction::triggered, this, [this] {
        if (comments_) comments_->mnuPUmovedown();
    });

    mnuPUmtg_ = new QMenu(this);
    mnuPUmtg_->setObjectName("mnuPUmtg");
    QAction* load = mnuPUmtg_->addAction("Load Machine Picture");
    load->setObjectName("mnuPUmtgFile_1");
    mnuPUmtgRemove_ = mnuPUmtg_->addAction("Remove Machine Picture");
    mnuPUmtgRemove_->setObjectName("mnuPUmtgFile_2");
    // Nothing can be removed until a picture window exists; ShowPictureWindow then sets this item
    // from the window and keeps it in step.
    mnuPUmtgRemove_->setEnabled(false);
    connect(load, &QAction::triggered, this, &frmMain::LoadMachinePictureCommand);
    connect(mnuPUmtgRemove_, &QAction::triggered, this, &frmMain::RemoveMachinePictureCommand);
}

frmComments* frmMain::ShowCommentsWindow() {
    if (!comments_) {
        comments_ = new frmComments(job_);
        // The area wraps the widget in a frame of its own, which becomes the widget's parent. The
        // parentWidget() cast further down relies on that.
        QMdiSubWindow* frame = mdiArea_->addSubWindow(comments_, kCloseBoxOnly);
        frame->setObjectName("commentsWindow");
        comments_->RestoreLocation();
        // Connected only when the window is made, so showing an open window again does not make
        // one right click open the menu twice.
        connect(comments_, &frmComments::commentMenuRequested, this,
                [this](const QString& deleteCaption, const QPoint& at) {
                    // The first action is "Delete Comment" because it was added first. An item put
                    // above it would receive the caption meant for the delete item.
                    mnuPUcomments_->actions().front()->setText(deleteCaption);
                    mnuPUcomments_->popup(at);
                });
    }
    auto* frame = qobject_cast<QMdiSubWindow*>(comments_->parentWidget());
    frame->show();
    mdiArea_->setActiveSubWindow(frame);
    return comments_;
}

// Works like ShowCommentsWindow: a closed window is made anew, an open one is only brought
// forward, and both paths end with the same frame being activated.
frmMTG* frmMain::ShowPictureWindow() {
    if (!picture_) {
        picture_ = new frmMTG(job_);
        QMdiSubWindow* frame = mdiArea_->addSubWindow(picture_, kCloseBoxOnly);
        frame->setObjectName("pictureWindow");
        picture_->RestoreLocation();
        // The signal below reports later changes only, so the state the new window starts with has
        // to be read once here.
        mnuPUmtgRemove_->setEnabled(picture_->RemoveEnabled());
        connect(picture_, &frmMTG::removeEnabledChanged, mnuPUmtgRemove_, &QAction::setEnabled);
        connect(picture_, &frmMTG::pictureMenuRequested, this,
                [this](const QPoint& at) { mnuPUmtg_->popup(at); });
    }
    auto* frame = qobject_cast<QMdiSubWindow*>(picture_->parentWidget());
    frame->show();
    mdiArea_->setActiveSubWindow(frame);
    return picture_;
}

// The file is chosen first, so a cancelled dialog leaves everything as it was.
void frmMain::LoadMachinePictureCommand() {
    const QString chosen = pictureDialog();
    if (chosen.isEmpty()) return;
    LoadMachinePicture(job_, *ShowPictureWindow(), chosen);
}

// The removal works through a picture window, so one is opened first when there is none.
void frmMain::RemoveMachinePictureCommand() { RemoveMachinePicture(job_, *ShowPictureWindow()); }

}  // namespace veltrim
