// The toolkit dialog's split-weight and resultant-weight tabs.

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "toolkit/frm_toolkit.h"
#include "toolkit/frm_toolkit_widgets.h"
#include "toolkit/resultant_vector_tab.h"
#include "toolkit/toolkit_sketches.h"

namespace veltrim {

// Builds the split-weight page, two input frames side by side, and the resultant page, a widget
// that runs its own list and calculations. The split page is plain layout: the local row helper
// places named controls, and the dialog's RelabelUnits fills their unit labels by name.
QWidget* frmToolkit::BuildSplitTab() {
    auto* page = new QWidget;
    auto* frames = new QHBoxLayout(page);
    // One row of a frame: caption, box, unit label, and the result label below it if any.
    auto row = [&](QGridLayout* grid, int at, const char* caption, const char* box,
                   const char* unit, const char* result = nullptr) {
        grid->addWidget(new QLabel(caption, page), at, 0);
        grid->addWidget(MakeBox(box), at, 1);
        grid->addWidget(MakeLabel(unit), at, 2);
        if (result) grid->addWidget(MakeLabel(result), at + 1, 1, 1, 2);
    };

    QGridLayout* upperLower = FramedGrid(page, "Upper/Lower Angles Method", frames);
    upperLower->addWidget(new SplitUpperLowerSketch(page), 0, 0, 1, 3, Qt::AlignCenter);
    row(upperLower, 1, "Weight:", "SW_txtWeight2", "SW_lblWeight2");
    row(upperLower, 2, "Effect Angle:", "SW_txtEffectAngle", "SW_lblEffectAngle");
    row(upperLower, 3, "Upper Angle:", "SW_txtUpperAngle", "SW_lblUpperAngle", "SW_lblUpper");
    // The upper angle's result label takes grid row 4, one below its inputs, so this entry starts
    // at 5 and its own result lands in row 6.
    row(upperLower, 5, "Lower Angle:", "SW_txtLowerAngle", "SW_lblLowerAngle", "SW_lblLower");
    // The empty row 7 takes the spare height and keeps the rows above together.
    upperLower->setRowStretch(7, 1);

    QGridLayout* spread = FramedGrid(page, "Spread Angle Method", frames);
    spread->addWidget(new SplitSpreadSketch(page), 0, 0, 1, 3, Qt::AlignCenter);
    row(spread, 1, "Weight:", "SW_txtWeight1", "SW_lblWeight1");
    row(spread, 2, "Spread Angle:", "SW_txtSpreadAngle", "SW_lblSpreadAngle", "SW_lblFar");
    row(spread, 4, "Closest Angle:", "SW_txtClosestAngle", "SW_lblClosestAngle", "SW_lblNear");
    spread->setRowStretch(6, 1);
    return page;
}

QWidget* frmToolkit::BuildResultantTab() {
    // Made without a parent like the other pages; the typed pointer is kept because RelabelUnits
    // calls the tab directly.
    resultantTab_ = new ResultantVectorTab(settings_, messages_, nullptr);
    return resultantTab_;
}

}  // namespace veltrim
