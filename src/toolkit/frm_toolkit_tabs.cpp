// The toolkit dialog's trial-weight, runout, force and tolerance tabs, and the unit labels of
// every tab.

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <tuple>

#include "toolkit/calc_step.h"
#include "toolkit/frm_toolkit.h"
#include "toolkit/frm_toolkit_widgets.h"
#include "toolkit/resultant_vector_tab.h"
#include "toolkit/toolkit_sketches.h"

namespace veltrim {

// Builds four of the toolkit dialog's pages and keeps the unit captions in step with the settings.
// A builder makes a page with no parent, lays out named boxes and labels in the grid from
// FramedPage, and returns the page to its caller. The object names matter beyond layout:
// RelabelUnits finds the unit labels by name, so the pages must already belong to the dialog when
// it runs. It also calls resultantTab_, which BuildResultantTab sets, so that page has to be built
// first.
QWidget* frmToolkit::BuildTrialWeightTab() {
    auto* page = new QWidget;
    QGridLayout* grid = FramedPage(page, "Find Trial Weight");
    grid->addWidget(new QLabel("Radius", page), 0, 0);
    grid->addWidget(MakeBox("TW_txtRadius"), 0, 1);
    grid->addWidget(MakeLabel("TW_lblRadius"), 0, 2);
    grid->addWidget(new QLabel("Rotor Weight", page), 1, 0);
    grid->addWidget(MakeBox("TW_txtWeight"), 1, 1);
    // Slot 0 of rotorWeightEU_ belongs to this page and slot 1 to the tolerance page. The rotor
    // weight has its own unit selector, which is why RelabelUnits has no label to rewrite in this
    // row.
    grid->addWidget(rotorWeightEU_[0] = MakeRotorWeightSelector("TW_cmbWeightEU"), 1, 2);
    grid->addWidget(new QLabel("Rotor Speed", page), 2, 0);
    grid->addWidget(MakeBox("TW_txtRPM"), 2, 1);
    grid->addWidget(MakeLabel("Label1", "RPM"), 2, 2);
    grid->addWidget(new QLabel("Trial Weight:", page), 3, 0);
    grid->addWidget(MakeLabel("TW_lblResult"), 3, 1, 1, 2);
    grid->addWidget(new TrialWeightSketch(page), 0, 3, 4, 1, Qt::AlignCenter);
    return page;
}

QWidget* frmToolkit::BuildRunoutTab() {
    auto* page = new QWidget;
    QGridLayout* grid = FramedPage(page, "Find Compensated Amplitude and Phase");
    grid->addWidget(new QLabel("Amplitude", page), 0, 1);
    grid->addWidget(new QLabel("Phase", page), 0, 2);
    auto rowLabel = [&](const char* text, const char* colour, int row) {
        auto* label = new QLabel(text, page);
        label->setStyleSheet(QString("color: %1;").arg(colour));
        grid->addWidget(label, row, 0);
    };
    rowLabel("V1", "blue", 1);
    grid->addWidget(MakeBox("RS_txtUncompA"), 1, 1);
    grid->addWidget(MakeBox("RS_txtUncompP"), 1, 2);
    grid->addWidget(MakeLabel("RS_lblUncomp"), 1, 3);
    rowLabel("V2", "red", 2);
    grid->addWidget(MakeBox("RS_txtSlowRollA"), 2, 1);
    grid->addWidget(MakeBox("RS_txtSlowRollP"), 2, 2);
    grid->addWidget(MakeLabel("RS_lblSlowRoll"), 2, 3);
    auto* rule = new QFrame(page);
    rule->setFrameShape(QFrame::HLine);
    rule->setLineWidth(3);
    // The line spans columns 0 to 3 and stops short of column 4, which the sketch fills from row 0
    // to row 4.
    grid->addWidget(rule, 3, 0, 1, 4);
    rowLabel("V3", "black", 4);
    // Braced std::tuple deduces const char* for both texts whatever their length, so the two
    // entries share one type, as the loop's initializer list requires.
    for (auto [name, caption, column] : {std::tuple{"RS_lblCA", "Compensated Amplitude", 1},
                                         std::tuple{"RS_lblCP", "Compensated Phase", 2}}) {
        QLabel* result = MakeLabel(name, caption);
        result->setAlignment(Qt::AlignCenter);
        result->setFrameShape(QFrame::Box);
        result->setStyleSheet("background: white;");
        grid->addWidget(result, 4, column);
    }
    grid->addWidget(new RunoutSketch(page), 0, 4, 5, 1, Qt::AlignCenter);
    return page;
}

QWidget* frmToolkit::BuildForceTab() {
    auto* page = new QWidget;
    QGridLayout* grid = FramedPage(page, "Find Force");
    grid->addWidget(new QLabel("Weight", page), 0, 0);
    grid->addWidget(MakeBox("CF_txtWeight"), 0, 1);
    grid->addWidget(MakeLabel("CF_lblWeight"), 0, 2);
    grid->addWidget(new QLabel("Radius", page), 1, 0);
    grid->addWidget(MakeBox("CF_txtRadius"), 1, 1);
    grid->addWidget(MakeLabel("CF_lblRadius"), 1, 2);
    grid->addWidget(new QLabel("Rotor Speed", page), 2, 0);
    grid->addWidget(MakeBox("CF_txtRPM"), 2, 1);
    grid->addWidget(MakeLabel("Label21", "RPM"), 2, 2);
    auto* caption = new QLabel("Force:", page);
    // Starting from the label's own font keeps its family and size.
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    grid->addWidget(caption, 3, 0);
    grid->addWidget(MakeLabel("CF_lblForce"), 3, 1, 1, 2);
    grid->addWidget(new ForceSketch(page), 0, 3, 4, 1, Qt::AlignCenter);
    return page;
}

QWidget* frmToolkit::BuildToleranceTab() {
    auto* page = new QWidget;
    QGridLayout* grid = FramedPage(page, "Find Unbalance Tolerance");
    auto* gradeFrame = new QGroupBox("Balance Grade", page);
    cmbBalGrade = MakeSelector("cmbBalGrade", "Select the Balance Grade");
    // The caption is the frame's title and no label stands beside the selector, so the title is
    // passed on as the name a screen reader speaks.
    cmbBalGrade->setAccessibleName(gradeFrame->title());
    (new QVBoxLayout(gradeFrame))->addWidget(cmbBalGrade);
    grid->addWidget(gradeFrame, 0, 0, 1, 3);
    grid->addWidget(new QLabel("Rotor Speed", page), 1, 0);
    grid->addWidget(MakeBox("UT_txtRotorRPM"), 1, 1);
    grid->addWidget(MakeLabel("UT_lblRPM", "RPM"), 1, 2);
    grid->addWidget(new QLabel("Rotor Weight", page), 2, 0);
    grid->addWidget(MakeBox("UT_txtRotorWeight"), 2, 1);
    grid->addWidget(rotorWeightEU_[1] = MakeRotorWeightSelector("UT_cmbWeightEU"), 2, 2);
    grid->addWidget(MakeLabel("UT_lblUpper", "Rigid frames"), 3, 0, 1, 3);
    grid->addWidget(MakeLabel("UT_lblLower", "Flexible frames"), 4, 0, 1, 3);
    grid->addWidget(MakeLabel("UT_lblBGrades", "Examples per Balance Grade"), 5, 0, 1, 3);
    return page;
}

// Reads the units once, so the captions written from these two strings agree, and replaces whole
// texts, so it can run again after a change of units.
void frmToolkit::RelabelUnits() {
    const QString length = Q(SelectedLengthUnit(settings_));
    const QString weight = Q(SelectedWeightUnit(settings_));
    const QString degree = Q(kToolkitDegreeSign);
    // A name that matches no QLabel is passed over silently, so a label renamed in its builder
    // must be renamed in the lists below as well, or it keeps its old text.
    auto caption = [this](const char* name, const QString& text) {
        if (auto* label = findChild<QLabel*>(name)) label->setText(text);
    };
    for (const char* name :
         {"TW_lblRadius", "CF_lblRadius", "CAA_lblRadius", "EWA_lblLength", "EWA_lblRadius",
          "EWA_lblDRadius", "FRS_lblWD1", "FRS_lblThickness1", "FRS_lblLength", "FRS_lblWD2",
          "FRS_lblThickness2", "DB_LBLdia1EU", "DB_LBLdepthEU", "DB_LBLdia2EU"}) {
        caption(name, length);
    }
    for (const char* name : {"CF_lblWeight", "SW_lblWeight1", "SW_lblWeight2", "EWA_lblWeight",
                             "EWA_lblDweight", "EWA_lblWtPerLen", "FRS_lblWeight", "DB_LBLwtEU"}) {
        caption(name, weight);
    }
    for (const char* name : {"SW_lblSpreadAngle", "SW_lblClosestAngle", "SW_lblUpperAngle",
                             "SW_lblLowerAngle", "SW_lblEffectAngle"}) {
        caption(name, degree);
    }
    // The resultant page's rows come and go, so their labels are in no fixed list here; the tab
    // relabels the rows it holds at that moment.
    resultantTab_->RelabelUnits();
    RelabelChordCaptions();
}

}  // namespace veltrim
