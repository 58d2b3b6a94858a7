// The toolkit dialog's chord/angle/arc, stock, drill-bit and arc-weight tabs.

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "toolkit/chord_angle_arc.h"
#include "toolkit/frm_toolkit.h"
#include "toolkit/frm_toolkit_widgets.h"
#include "toolkit/toolkit_sketches.h"

namespace veltrim {
namespace {

// The stock tab's sketches and the controls that only flat stock has.
constexpr const char* kFlatOnly[] = {"FRS_txtThickness",
                                     "FRS_txtThickness2",
                                     "FRS_lblThickness1",
                                     "FRS_lblThickness2",
                                     "FRS_capThickness1",
                                     "FRS_capThickness2",
                                     "imgFS1",
                                     "imgFS2"};
// Each of these shares a grid cell with its flat counterpart, so only one of the two may be
// visible at a time.
constexpr const char* kRoundOnly[] = {"imgRS1", "imgRS2"};

}  // namespace

// The given value's caption and unit are created empty, because both depend on the Given selector;
// RelabelChordCaptions supplies their text and colour. The selectors get their entries later, in
// FillSelectors.
QWidget* frmToolkit::BuildChordTab() {
    auto* page = new QWidget;
    QGridLayout* grid = FramedPage(page, "Find Chord / Angle / Arc ");
    auto* selectors = new QHBoxLayout;
    CAA_cboGiven = MakeSelector("CAA_cboGiven", "Select the given value");
    CAA_cboFind = MakeSelector("CAA_cboFind", "Select the value to be calculated");
    for (auto [caption, selector] : {std::pair{"Given", CAA_cboGiven}, {"Find", CAA_cboFind}}) {
        auto* frame = new QGroupBox(caption, page);
        // The group box's title belongs to the frame, so the selector needs a name of its own for
        // assistive tools.
        selector->setAccessibleName(caption);
        (new QVBoxLayout(frame))->addWidget(selector);
        selectors->addWidget(frame);
    }
    selectors->addStretch();
    grid->addLayout(selectors, 0, 0, 1, 3);
    grid->addWidget(MakeLabel("CAA_lblRname", "Enter Radius:"), 1, 0);
    grid->addWidget(MakeBox("CAA_txtRadius"), 1, 1);
    grid->addWidget(MakeLabel("CAA_lblRadius"), 1, 2);
    grid->addWidget(MakeLabel("CAA_lblAname"), 2, 0);
    grid->addWidget(MakeBox("CAA_txtAngLen"), 2, 1);
    grid->addWidget(MakeLabel("CAA_lblAngLen"), 2, 2);
    QLabel* result = MakeLabel("CAA_lblFind");
    result->setAlignment(Qt::AlignCenter);
    grid->addWidget(result, 3, 0, 1, 3);
    // Column 3 is kept free by the rows, which span or fill columns 0 to 2, so the sketch can
    // stand beside all four of them.
    grid->addWidget(new ChordArcSketch(page), 0, 3, 4, 1, Qt::AlignCenter);
    return page;
}

// Builds the tab in its flat form: flat captions, width rows present and round sketches hidden.
// ApplyStockLayout later switches the same widgets by object name, so a name changed here must
// also change there and in kFlatOnly or kRoundOnly.
QWidget* frmToolkit::BuildStockTab() {
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    auto* typeFrame = new QGroupBox("Stock Type", page);
    cmbStockType = MakeSelector("cmbStockType", "Select the Stock Type");
    cmbStockType->setAccessibleName(typeFrame->title());
    (new QHBoxLayout(typeFrame))->addWidget(cmbStockType);
    outer->addWidget(typeFrame, 0, Qt::AlignLeft);
    auto* frames = new QHBoxLayout;
    outer->addLayout(frames);
    outer->addStretch();
    // The captions are named so that the layout switch can hide or reword them.
    auto row = [&](QGridLayout* grid, int at, const char* captionName, const char* caption,
                   const char* box, const char* unit) {
        grid->addWidget(MakeLabel(captionName, caption), at, 0);
        // The box name does more than label the widget: MakeBox uses it to find the entry that
        // supplies the prompt, the default text and the input check, and LeaveBox uses it to
        // choose the calculators to rerun.
        grid->addWidget(MakeBox(box), at, 1);
        grid->addWidget(MakeLabel(unit), at, 2);
    };
    auto sketches = [&](QGridLayout* grid, const char* flat, const char* round) {
        auto* flatSketch = new StockSketch(StockShape::Flat, page);
        flatSketch->setObjectName(flat);
        auto* roundSketch = new StockSketch(StockShape::Round, page);
        roundSketch->setObjectName(round);
        // Both sketches occupy the same cells, so the round one starts hidden to agree with the
        // flat captions.
        roundSketch->hide();
        grid->addWidget(flatSketch, 0, 3, 4, 1, Qt::AlignCenter);
        grid->addWidget(roundSketch, 0, 3, 4, 1, Qt::AlignCenter);
    };

    QGridLayout* length = FramedGrid(page, "Find Length", frames);
    row(length, 0, "FRS_capWD1", "Thickness:", "FRS_txtWD1", "FRS_lblWD1");
    // Despite its name, this box takes the width; the WD1 box above takes the thickness of flat
    // stock or the diameter of round stock.
    row(length, 1, "FRS_capThickness1", "Width:", "FRS_txtThickness", "FRS_lblThickness1");
    row(length, 2, "FRS_capWeight", "Weight:", "FRS_txtWeight", "FRS_lblWeight");
    length->addWidget(MakeLabel("FRS_lblLengthResults"), 3, 0, 1, 3);
    sketches(length, "imgFS1", "imgRS1");

    QGridLayout* weight = FramedGrid(page, "Find Weight", frames);
    row(weight, 0, "FRS_capWD2", "Thickness:", "FRS_txtWD2", "FRS_lblWD2");
    row(weight, 1, "FRS_capThickness2", "Width:", "FRS_txtThickness2", "FRS_lblThickness2");
    row(weight, 2, "FRS_capLength", "Length:", "FRS_txtLength", "FRS_lblLength");
    weight->addWidget(MakeLabel("FRS_lblWeightResults"), 3, 0, 1, 3);
    sketches(weight, "imgFS2", "imgRS2");

    return page;
}

// The two frames have separate diameter boxes, so each calculation keeps its own drill size. The
// four box names must match those in DrillStateField; otherwise an accepted entry would never
// reach the state that the calculators read.
QWidget* frmToolkit::BuildDrillTab() {
    auto* page = new QWidget;
    auto* frames = new QHBoxLayout(page);
    auto frame = [&](const char* caption, const char* diameter, const char* diameterUnit,
                     const char* valueCaption, const char* value, const char* valueUnit,
                     const char* result) {
        QGridLayout* grid = FramedGrid(page, caption, frames);
        // The captions here are plain labels without object names, since their wording is fixed;
        // the unit and result labels are named so that SetLabel can find them.
        grid->addWidget(new QLabel("Drill Diameter:", page), 0, 0);
        grid->addWidget(MakeBox(diameter), 0, 1);
        grid->addWidget(MakeLabel(diameterUnit), 0, 2);
        grid->addWidget(new QLabel(valueCaption, page), 1, 0);
        grid->addWidget(MakeBox(value), 1, 1);
        grid->addWidget(MakeLabel(valueUnit), 1, 2);
        grid->addWidget(MakeLabel(result), 2, 0, 1, 3);
        grid->addWidget(new DrillSketch(page), 0, 3, 3, 1, Qt::AlignCenter);
        // The empty row below the result takes the spare height, which keeps the rows together at
        // the top.
        grid->setRowStretch(3, 1);
    };
    frame("Find Depth", "DB_txtDIA1", "DB_LBLdia1EU", "Weight Removed:", "DB_txtWT", "DB_LBLwtEU",
          "DB_LBLcalcDepth");
    frame("Find Weight", "DB_txtDIA2", "DB_LBLdia2EU", "Drill Depth:", "DB_txtDepth",
          "DB_LBLdepthEU", "DB_LBLcalcWT");
    return page;
}

// Both frames come from one helper: a sketch in row 0, one row for each input, then the result.
// All the boxes go through MakeBox, so they get the same focus handling and checks as those on the
// other tabs.
QWidget* frmToolkit::BuildArcWeightTab() {
    auto* page = new QWidget;
    auto* frames = new QHBoxLayout(page);
    const QFont fixedPitch = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    struct Row {
        const char* caption;
        const char* box;
        const char* unit;
    };
    auto frame = [&](const char* caption, ArcWeightCase kind, std::initializer_list<Row> rows,
                     const char* result) {
        QGridLayout* grid = FramedGrid(page, caption, frames);
        grid->addWidget(new ArcWeightSketch(kind, page), 0, 0, 1, 3, Qt::AlignCenter);
        int at = 1;
        for (const Row& row : rows) {
            grid->addWidget(new QLabel(row.caption, page), at, 0);
            grid->addWidget(MakeBox(row.box), at, 1);
            grid->addWidget(MakeLabel(row.unit), at, 2);
            ++at;
        }
        QLabel* label = MakeLabel(result);
        // Equal character widths let spaces in the result text line up its columns.
        label->setFont(fixedPitch);
        grid->addWidget(label, at, 0, 1, 3);
        // With three input rows, at ends at 4: the result sits in row 4 and the stretch goes to
        // the empty row 5.
        grid->setRowStretch(at + 1, 1);
    };
    frame("Effect of Weight Added", ArcWeightCase::Effect,
          {{"Arc Length:", "EWA_txtLength", "EWA_lblLength"},
           {"Weight Added:", "EWA_txtWeight", "EWA_lblWeight"},
           {"Arc Radius:", "EWA_txtRadius", "EWA_lblRadius"}},
          "EWA_lblResult1");
    frame("Find Desired Effect", ArcWeightCase::Desired,
          {{"Desired Effect:", "EWA_txtDWeight", "EWA_lblDweight"},
           {"Weight Radius:", "EWA_txtDRadius", "EWA_lblDRadius"},
           {"Weight / Unit Length:", "EWA_txtWtPerLen", "EWA_lblWtPerLen"}},
          "EWA_lblResult2");
    return page;
}

// The chord tab after a new given quantity: what can be found from it, and how its box reads.
void frmToolkit::ShowGivenQuantity() {
    // OnSelectorChanged calls this before it reruns the calculators, so that they read the new
    // Find choice and the reformatted text.
    const GivenQuantityStyle style =
        GivenStyle(CAA_cboGiven->currentText().toStdString(), settings_);
    // The entries leave out the given quantity itself: Angle offers Chord and Arc, with Chord
    // chosen. The selectors can therefore only form pairs that CalcChordAngleArc handles.
    Fill(CAA_cboFind, style.findEntries);
    CAA_cboFind->setCurrentIndex(0);
    QLineEdit* given = findChild<QLineEdit*>("CAA_txtAngLen");
    SetPrompt(given, Q(style.prompt));
    // Only the text's format changes; the number is not converted from one quantity to the other,
    // as the radius plays no part here. Setting the text does not go through LeaveBox, which acts
    // on loss of focus.
    given->setText(Q(ReformatInput(given->text().toStdString(),
                                   style.givenIsAngle ? BoxFormat::Angle : BoxFormat::Number)));
}

// The unit shown depends on the selected length unit as well as on the given quantity, so this has
// to run after either changes. For a given angle the caption is "Enter Angle:", the unit is the
// degree sign, and both labels and the box turn green.
void frmToolkit::RelabelChordCaptions() {
    const GivenQuantityStyle style =
        GivenStyle(CAA_cboGiven->currentText().toStdString(), settings_);
    for (auto [name, caption] :
         {std::pair{"CAA_lblAname", style.givenCaption}, {"CAA_lblAngLen", style.givenUnit}}) {
        QLabel* label = findChild<QLabel*>(name);
        label->setText(Q(caption));
        label->setStyleSheet(ColourStyle(style.colour));
    }
    findChild<QLineEdit*>("CAA_txtAngLen")->setStyleSheet(ColourStyle(style.colour));
    // The radius is needed whichever quantity is given, so its caption keeps the same words and
    // takes no colour.
    SetLabel("CAA_lblRname", "Enter Radius:");
}

// Reads the stock type from settings_, so the new index must be stored first, as OnSelectorChanged
// does. Index 1 is round and any other is flat. The lookups are used directly, so each listed name
// must belong to a widget built by BuildStockTab.
void frmToolkit::ApplyStockLayout() {
    const bool round = settings_.StockType == 1;
    // Hiding a box does not clear it: its text is still there when flat stock is chosen again, and
    // CurrentTexts goes on collecting it meanwhile.
    for (const char* name : kFlatOnly) findChild<QWidget*>(name)->setVisible(!round);
    for (const char* name : kRoundOnly) findChild<QWidget*>(name)->setVisible(round);
    // One box per frame serves both shapes, so its prompt and caption must change together to tell
    // the operator which dimension it expects.
    const QString prompt = round ? "Enter Stock Diameter" : "Enter Stock Thickness";
    for (const char* name : {"FRS_txtWD1", "FRS_txtWD2"})
        SetPrompt(findChild<QWidget*>(name), prompt);
    const QString caption = round ? "Diameter:" : "Thickness:";
    for (const char* name : {"FRS_capWD1", "FRS_capWD2"})
        findChild<QLabel*>(name)->setText(caption);
}

}  // namespace veltrim
