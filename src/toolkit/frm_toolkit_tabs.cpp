// The toolkit dialog's calculator tabs: their controls, unit labels and the calls of the engine's
// calculators.

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <tuple>

#include "toolkit/centrifugal_force.h"
#include "toolkit/frm_toolkit.h"
#include "toolkit/runout_subtraction.h"
#include "toolkit/trial_weight.h"
#include "toolkit/unbalance_tolerance.h"

namespace veltrim {
namespace {

QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A tab page holding one captioned frame, whose grid the caller fills.
QGridLayout* FramedPage(QWidget* page, const char* caption) {
    auto* frame = new QGroupBox(caption, page);
    auto* outer = new QVBoxLayout(page);
    outer->addWidget(frame);
    outer->addStretch();
    return new QGridLayout(frame);
}

}  // namespace

QWidget* frmToolkit::BuildPlaceholderTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel("Coming with its calculator.", page));
    layout->addStretch();
    return page;
}

QWidget* frmToolkit::BuildTrialWeightTab() {
    auto* page = new QWidget;
    QGridLayout* grid = FramedPage(page, "Find Trial Weight");
    grid->addWidget(new QLabel("Radius", page), 0, 0);
    grid->addWidget(MakeBox("TW_txtRadius"), 0, 1);
    grid->addWidget(MakeLabel("TW_lblRadius"), 0, 2);
    grid->addWidget(new QLabel("Rotor Weight", page), 1, 0);
    grid->addWidget(MakeBox("TW_txtWeight"), 1, 1);
    grid->addWidget(MakeLabel("TW_lblWeight"), 1, 2);
    grid->addWidget(new QLabel("Rotor Speed", page), 2, 0);
    grid->addWidget(MakeBox("TW_txtRPM"), 2, 1);
    grid->addWidget(MakeLabel("Label1", "RPM"), 2, 2);
    grid->addWidget(new QLabel("Trial Weight:", page), 3, 0);
    grid->addWidget(MakeLabel("TW_lblResult"), 3, 1, 1, 2);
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
    grid->addWidget(rule, 3, 0, 1, 4);
    rowLabel("V3", "black", 4);
    for (auto [name, caption, column] : {std::tuple{"RS_lblCA", "Compensated Amplitude", 1},
                                         std::tuple{"RS_lblCP", "Compensated Phase", 2}}) {
        QLabel* result = MakeLabel(name, caption);
        result->setAlignment(Qt::AlignCenter);
        result->setFrameShape(QFrame::Box);
        result->setStyleSheet("background: white;");
        grid->addWidget(result, 4, column);
    }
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
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    grid->addWidget(caption, 3, 0);
    grid->addWidget(MakeLabel("CF_lblForce"), 3, 1, 1, 2);
    return page;
}

QWidget* frmToolkit::BuildToleranceTab() {
    auto* page = new QWidget;
    QGridLayout* grid = FramedPage(page, "Find Unbalance Tolerance");
    auto* gradeFrame = new QGroupBox("Balance Grade", page);
    cmbBalGrade = MakeSelector("cmbBalGrade", "Select the Balance Grade");
    (new QVBoxLayout(gradeFrame))->addWidget(cmbBalGrade);
    grid->addWidget(gradeFrame, 0, 0, 1, 3);
    grid->addWidget(new QLabel("Rotor Speed", page), 1, 0);
    grid->addWidget(MakeBox("UT_txtRotorRPM"), 1, 1);
    grid->addWidget(MakeLabel("UT_lblRPM", "RPM"), 1, 2);
    grid->addWidget(new QLabel("Rotor Weight", page), 2, 0);
    grid->addWidget(MakeBox("UT_txtRotorWeight"), 2, 1);
    grid->addWidget(MakeLabel("UT_lblWeight"), 2, 2);
    grid->addWidget(MakeLabel("UT_lblUpper", "Rigid frames"), 3, 0, 1, 3);
    grid->addWidget(MakeLabel("UT_lblLower", "Flexible frames"), 4, 0, 1, 3);
    grid->addWidget(MakeLabel("UT_lblBGrades", "Examples per Balance Grade"), 5, 0, 1, 3);
    return page;
}

void frmToolkit::RelabelUnits() {
    const QString length = Q(SelectedLengthUnit(settings_));
    const QString weight = Q(SelectedWeightUnit(settings_));
    const QString rotorWeight = Q(SelectedRotorWeightUnit(settings_));
    // Labels of tabs still to come are simply not found yet.
    auto caption = [this](const char* name, const QString& text) {
        if (auto* label = findChild<QLabel*>(name)) label->setText(text);
    };
    for (const char* name : {"TW_lblRadius", "CF_lblRadius"}) caption(name, length);
    caption("CF_lblWeight", weight);
    for (const char* name : {"TW_lblWeight", "UT_lblWeight"}) caption(name, rotorWeight);
}

void frmToolkit::RunCalculators(int tab) {
    switch (tab) {
        case 0:
            CalcTrialWeight();
            break;
        case 4:
            CalcRunout();
            break;
        case 5:
            CalcForce();
            break;
        case 6:
            CalcUnbalanceTolerance();
            break;
        default:
            break;
    }
}

std::string frmToolkit::BoxText(const char* name) const {
    const auto* box = findChild<QLineEdit*>(name);
    return box ? box->text().toStdString() : std::string();
}

void frmToolkit::SetLabel(const char* name, const std::string& text) {
    if (auto* label = findChild<QLabel*>(name)) label->setText(Q(text));
}

void frmToolkit::CalcTrialWeight() {
    if (isLoading) return;
    const TrialWeightInputs inputs{BoxText("TW_txtWeight"), BoxText("TW_txtRadius"),
                                   BoxText("TW_txtRPM")};
    SetLabel("TW_lblResult", veltrim::CalcTrialWeight(inputs, settings_).TW_lblResult);
}

void frmToolkit::CalcRunout() {
    if (isLoading) return;
    const RunoutSubtractionInputs inputs{BoxText("RS_txtUncompA"), BoxText("RS_txtUncompP"),
                                         BoxText("RS_txtSlowRollA"), BoxText("RS_txtSlowRollP")};
    const RunoutSubtractionLabels labels = veltrim::CalcRunout(inputs);
    SetLabel("RS_lblCA", labels.RS_lblCA);
    SetLabel("RS_lblCP", labels.RS_lblCP);
}

void frmToolkit::CalcForce() {
    if (isLoading) return;
    const CentrifugalForceInputs inputs{BoxText("CF_txtWeight"), BoxText("CF_txtRadius"),
                                        BoxText("CF_txtRPM")};
    SetLabel("CF_lblForce", veltrim::CalcForce(inputs, settings_).CF_lblForce);
}

void frmToolkit::CalcUnbalanceTolerance() {
    if (isLoading) return;
    const UnbalanceToleranceInputs inputs{BoxText("UT_txtRotorRPM"), BoxText("UT_txtRotorWeight")};
    const UnbalanceToleranceLabels labels = veltrim::CalcUnbalanceTolerance(inputs, settings_);
    SetLabel("UT_lblUpper", labels.UT_lblUpper);
    SetLabel("UT_lblLower", labels.UT_lblLower);
}

}  // namespace veltrim
