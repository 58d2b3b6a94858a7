// The job's operations on the window layout: which windows are open, their places, and what a
// plot or balance weights window shows. They raise no event: no other window shows them.

#include "job/window_places.h"

#include "annotations/comment_list.h"
#include "annotations/picture_rules.h"
#include "display/plot_window_layout.h"
#include "job/balancing_job.h"
#include "weights/balance_weights_rules.h"

namespace veltrim {

// Width and height both have to be above zero before anything is returned: a layout with a width
// of 400 and a height of 0 gives the empty rect, whatever top and left hold. Top and left may be
// zero or negative without failing this test.
StoredRect ControlWindowRect(const WindowLayout& layout) {
    if (layout.ControlWidth <= 0 || layout.ControlHeight <= 0) return {};
    return UsableParts(
        {layout.ControlTop, layout.ControlLeft, layout.ControlWidth, layout.ControlHeight});
}

// Stores the four values unchecked. A zero width or height makes ControlWindowRect return nothing
// from then on.
void SaveControlWindowRect(WindowLayout& layout, const WindowRect& rect) {
    layout.ControlTop = rect.top;
    layout.ControlLeft = rect.left;
    layout.ControlWidth = rect.width;
    layout.ControlHeight = rect.height;
}

void BalancingJob::SaveLayout() { files_.SaveLayout(); }

// Resets the two counts alone; the places, plot forms, channels and planes kept in the layout stay
// as they are.
void BalancingJob::CountOpenWindowsAfresh() {
    g_.Layout.PlotWindowCount = 0;
    g_.Layout.BalanceWindowCount = 0;
}

// The namespace qualifier is needed here and in the methods below that share a name with a free
// function: inside the class the plain name finds the member and hides the free function.
void BalancingJob::SaveControlWindowRect(const WindowRect& rect) {
    veltrim::SaveControlWindowRect(g_.Layout, rect);
}

int BalancingJob::OpenPlotWindow() { return veltrim::OpenPlotWindow(g_.Layout); }

void BalancingJob::ClosePlotWindow() { veltrim::ClosePlotWindow(g_.Layout); }

void BalancingJob::StorePlotForm(int slot, int16_t form) {
    veltrim::StorePlotForm(g_.Layout, slot, form);
}

void BalancingJob::StorePlotChannel(int slot, int16_t channel) {
    veltrim::StorePlotChannel(g_.Layout, slot, channel);
}

void BalancingJob::SavePlotWindowRect(int slot, const WindowRect& rect) {
    veltrim::SavePlotWindowRect(g_.Layout, slot, rect);
}

int BalancingJob::OpenBalanceWindow() { return veltrim::OpenBalanceWindow(g_.Layout); }

void BalancingJob::CloseBalanceWindow() { veltrim::CloseBalanceWindow(g_.Layout); }

void BalancingJob::SaveBalanceWindowRect(int windowNumber, const WindowRect& rect) {
    veltrim::SaveBalanceWindowRect(g_.Layout, windowNumber, rect);
}

// Window numbers start at 1 and the array at 0, so window 1 writes element 0. A number outside
// 1..kMaxBalanceWindows changes nothing.
void BalancingJob::ShowPlaneInWindow(int windowNumber, int plane) {
    if (windowNumber >= 1 && windowNumber <= kMaxBalanceWindows) {
        g_.Layout.BalancePlane[std::size_t(windowNumber - 1)] = int16_t(plane);
    }
}

PlaneSettings BalancingJob::WindowPlane(int windowNumber) { return SetupBPlane(g_, windowNumber); }

// The layout keeps the flag as kTrue or kFalse, so the bool is translated first.
void BalancingJob::MarkCommentsWindowOpen(bool open) {
    g_.Layout.CommentsWindowOpen = open ? kTrue : kFalse;
}

void BalancingJob::SaveCommentsWindowRect(const WindowRect& rect) {
    veltrim::SaveCommentsWindowRect(g_.Layout, rect);
}

void BalancingJob::MarkPictureWindowOpen(bool open) {
    g_.Layout.PictureWindowOpen = open ? kTrue : kFalse;
}

void BalancingJob::SavePictureWindowRect(const WindowRect& rect) {
    veltrim::SavePictureWindowRect(g_.Layout, rect);
}

}  // namespace veltrim
