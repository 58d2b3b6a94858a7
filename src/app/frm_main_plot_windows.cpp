// The main window's plot windows: opening them up to the limit, and the plot menu of their
// graphs. Each window redraws itself when the job tells it its data changed.

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include "app/child_window_limits.h"
#include "app/frm_main.h"
#include "display/frm_display.h"

namespace veltrim {

// Opens a window without asking whether the limit allows it; AddPlotWindow makes that check. The
// frame takes ownership of the window, so plotWindows_ and the returned pointer only refer to it.
// The saved location is restored before the frame is shown.
frmDisplay* frmMain::OpenPlotWindow() {
    auto* window = new frmDisplay(job_);
    QMdiSubWindow* frame = mdiArea_->addSubWindow(window);
    frame->setObjectName(QString("plotWindow_%1").arg(window->WindowSlot()));
    window->RestoreLocation();
    plotWindows_.push_back(window);
    // By the time destroyed is emitted the frmDisplay part is gone, so the handler may compare the
    // pointer but not call through it.
    connect(window, &QObject::destroyed, this,
            [this, window] { std::erase(plotWindows_, window); });
    connect(window, &frmDisplay::graphMenuRequested, this, &frmMain::ShowGraphMenu);
    frame->show();
    return window;
}

void frmMain::AddPlotWindow() {
    const std::string refused = PlotWindowLimitMessage(g_.Layout.PlotWindowCount);
    if (!refused.empty()) {
        messages_.Show(refused);
        return;
    }
    OpenPlotWindow();
}

void frmMain::BuildGraphMenu() {
    mnuPUgraph_ = new QMenu(this);
    mnuPUgraph_->setObjectName("mnuPUgraph");
    QMenu* format = mnuPUgraph_->addMenu("Plot Format");
    format->setObjectName("mnuPUformat");
    const char* forms[] = {"Polar Display", "Time Display", "Spectrum Display"};
    // The caption index form - 1 needs the plot constants to run from 1 to 3 in the order of
    // forms.
    for (int form = kPolarPlot; form <= kSpectrumPlot; ++form) {
        QAction* item = format->addAction(forms[form - 1]);
        item->setObjectName(QString("mnuPUformat_%1").arg(form));
        connect(item, &QAction::triggered, this, [this, form] {
            // One menu serves the graphs of all plot windows, so the target is looked up when the
            // item is chosen.
            if (graphMenuWindow_) graphMenuWindow_->ChangePlotType(form);
        });
    }
    QAction* copy = mnuPUgraph_->addAction("Copy &Plot Window");
    copy->setObjectName("mnuPUcopyPlot");
    connect(copy, &QAction::triggered, this, [this] {
        if (graphMenuWindow_) graphMenuWindow_->CopyPlotWindow();
    });
}

void frmMain::ShowGraphMenu(frmDisplay* window, const QPoint& globalPosition) {
    // popup() returns at once, so the window must be remembered for the handlers that run later.
    graphMenuWindow_ = window;
    mnuPUgraph_->popup(globalPosition);
}

}  // namespace veltrim
