// The main window's balance weights windows: opening them up to the limit, reaching every open
// one for the step sequence, and their places in the layout.

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include "annotations/frm_comments.h"
#include "annotations/frm_mtg.h"
#include "app/child_window_limits.h"
#include "app/frm_main.h"
#include "balance/trial_adequacy.h"
#include "balance/weight_text.h"
#include "display/frm_display.h"
#include "weights/frm_bweights.h"
#include "widgets/child_window_place.h"
#include "widgets/twips.h"

namespace veltrim {

frmBWeights* frmMain::OpenBalanceWindow() {
    auto* window = new frmBWeights(job_);
    QMdiSubWindow* frame = mdiArea_->addSubWindow(
        window, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                    Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    frame->setObjectName(QString("balanceWindow_%1").arg(window->WindowNumber()));
    frame->adjustSize();
    window->RestoreLocation();
    KeepClearOfControlWindow(frame);
    balanceWindows_.push_back(window);
    connect(window, &QObject::destroyed, this,
            [this, window] { std::erase(balanceWindows_, window); });
    connect(window, &frmBWeights::grown, this, [this, frame] { KeepClearOfControlWindow(frame); });
    frame->show();
    return window;
}

// The control window stays above the others; a balance weights window under it would have its
// dial hidden.
void frmMain::KeepClearOfControlWindow(QWidget* frame) {
    if (!controlWindow_ || controlWindow_->isHidden() || frame == controlWindow_) return;
    const QRect area = mdiArea_->viewport()->rect();
    const WindowRect areaTwips{area.top() * kTwipsPerPixel, area.left() * kTwipsPerPixel,
                               area.width() * kTwipsPerPixel, area.height() * kTwipsPerPixel};
    const WindowRect placed =
        PlaceClearOf(TwipsRectOf(frame), TwipsRectOf(controlWindow_), areaTwips);
    frame->move(placed.left / kTwipsPerPixel, placed.top / kTwipsPerPixel);
}

namespace {

// The main window regaining the focus re-activates a child by itself; only a click or Ctrl+Tab
// is the operator coming to it.
bool OperatorIsActing() {
    return QGuiApplication::mouseButtons() != Qt::NoButton ||
           QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

}  // namespace

// Coming to a balance weights window puts the step on its plane's weights, coming to a plot window
// on the run of its grid's current column; leaving either keeps its place.
void frmMain::SubWindowActivated(QMdiSubWindow* frame) {
    QWidget* left = lastActive_ ? lastActive_->widget() : nullptr;
    if (auto* weights = qobject_cast<frmBWeights*>(left)) weights->SaveLocation();
    if (auto* plot = qobject_cast<frmDisplay*>(left)) plot->SaveLocation();
    if (auto* comments = qobject_cast<frmComments*>(left)) comments->SaveLocation();
    if (auto* picture = qobject_cast<frmMTG*>(left)) picture->SaveLocation();
    lastActive_ = frame;
    if (windowsArriving_ || !OperatorIsActing()) return;
    QWidget* entered = frame ? frame->widget() : nullptr;
    if (auto* weights = qobject_cast<frmBWeights*>(entered)) weights->Activated();
    if (auto* plot = qobject_cast<frmDisplay*>(entered)) {
        // A click into the plot window's run grid may choose another run: the step follows
        // the column once the click has been handled.
        if (QGuiApplication::mouseButtons() != Qt::NoButton) {
            QTimer::singleShot(0, plot, [plot] { plot->Activated(); });
        } else {
            plot->Activated();
        }
    }
}

void frmMain::AddBalanceWindow() {
    const std::string refused = BalanceWindowLimitMessage(g_.Layout.BalanceWindowCount);
    if (!refused.empty()) {
        messages_.Show(refused);
        return;
    }
    OpenBalanceWindow()->Activated();
}

void frmMain::ShowBalanceWindow() {
    frmBWeights* window = balanceWindows_.empty() ? nullptr : balanceWindows_.front();
    if (!window) {
        AddBalanceWindow();
        return;
    }
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    frame->show();
    mdiArea_->setActiveSubWindow(frame);
    window->Activated();
}

// A trial weight that moved the vibration too little (or too much) is said at once, while the
// operator can still change it; the run is kept either way.
void frmMain::RunChanged(int slot, RunChange how) {
    if (how != RunChange::Written || slot < 1 || slot > g_.Log.PlaneCount) return;
    const std::string warning = TrialChangeWarning(slot, AssessTrialRun(g_, slot), kDegreeUtf8);
    if (!warning.empty()) SetStatus(warning);
}

}  // namespace veltrim
