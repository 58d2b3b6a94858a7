/*
 * Lays out the Rotor tab and moves its contents between the boxes and a RotorEntries. The
 * constructor builds a row for each plane and response column there can be, fills them from the
 * project's rotor data, and then hides those the working copy does not use; ShowCounts does that
 * again whenever the counts may have changed. Read gathers the boxes and leaves the judging to
 * ReadRotorEntries; the field it refuses goes back through Focus to its box. The tab changes
 * neither the working copy nor the globals, which it takes as const.
 */
#include "config/rotor_tab.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "balance/balance_quality.h"
#include "core/number_format.h"
#include "core/rotor_data_file.h"
#include "core/unit_label.h"

namespace veltrim {
namespace {

// QString reads the bytes as UTF-8, and toStdString in Entries writes UTF-8 back, so text with
// accents survives the round trip.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// Labels and accessible names use the caption that refusals are worded with, so a message names a
// box just as the tab does.
QString Caption(RotorField field, int index = 0) { return Q(RotorFieldCaption({field, index})); }

QLineEdit* MakeBox(QWidget* parent, const QString& name, const QString& caption) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAccessibleName(caption);
    return box;
}

// A list of fixed choices, each carrying the unit it stands for.
template <typename Unit>
QComboBox* MakeUnits(QWidget* parent, const QString& name, const QString& caption,
                     std::initializer_list<std::pair<const char*, Unit>> units) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setAccessibleName(caption);
    // The unit travels as the item's data, not its position, so the items can be reordered without
    // changing what is stored.
    for (const auto& [text, unit] : units) box->addItem(text, int(unit));
    return box;
}

// `Unit` must be the type the box was filled with; nothing checks it. A box with no current item
// gives the unit whose value is 0.
template <typename Unit>
Unit UnitOf(const QComboBox* box) {
    return static_cast<Unit>(box->currentData().toInt());
}

template <typename Unit>
void ShowUnit(QComboBox* box, Unit unit) {
    // findData returns -1 for a unit not in the list; the first item is then shown instead of a
    // blank box.
    box->setCurrentIndex(std::max(0, box->findData(int(unit))));
}

// The box must already have its frame as parent, because the label is created in the same one.
// `after` is the unit list or note to the right of the box.
void AddRow(QGridLayout* grid, const QString& caption, QWidget* box, QWidget* after = nullptr) {
    auto* label = new QLabel(caption, box->parentWidget());
    label->setBuddy(box);
    // An empty QGridLayout already counts one row, so the first entry lands in row 1 and row 0
    // stays empty.
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
    if (after) grid->addWidget(after, row, 2);
}

}  // namespace

RotorTab::RotorTab(const ConfigWorkingCopy& copy, const GlobalValues& g, bool editable,
                   QWidget* parent)
    : QWidget(parent), copy_(copy), g_(g) {
    setObjectName("RotorTab");
    auto* left = new QVBoxLayout;
    left->addWidget(BuildRotorFrame());
    left->addWidget(BuildPlanesFrame());
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(BuildLimitsFrame());
    right->addWidget(BuildPartiesFrame());
    right->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    // The note explains why the boxes below are disabled, and names the file to correct.
    if (!editable) {
        auto* note = new QLabel(
            Q("The rotor data file " + RotorDataPath(g.ProjectPath) +
              " was refused when the project was opened; correct it or delete it, then open the "
              "project again to change the rotor data here."),
            this);
        note->setObjectName("lblRotorRefused");
        note->setWordWrap(true);
        layout->addWidget(note);
    }
    layout->addLayout(columns);
    // Fills the boxes of unused rows too; ShowCounts then hides those rows and writes the captions
    // and units of the alarm limits, which are blank until then.
    Show(EntriesOfRotor(g.Rotor, g.Parties));
    ShowCounts();
    // Runs last, when the boxes of all four frames exist. Only line edits and lists are switched,
    // so labels and the note stay readable in a read-only tab.
    for (QWidget* child : findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(child) || qobject_cast<QComboBox*>(child)) {
            child->setEnabled(editable);
        }
    }
}

QGroupBox* RotorTab::BuildRotorFrame() {
    auto* frame = new QGroupBox("Rotor", this);
    auto* grid = new QGridLayout(frame);
    txtMass_ = MakeBox(frame, "txtMass", Caption(RotorField::Mass));
    cmbMassUnit_ = MakeUnits<MassUnit>(frame, "cmbMassUnit", Caption(RotorField::MassUnit),
                                       {{"kg", MassUnit::Kilogram}, {"lb", MassUnit::Pound}});
    AddRow(grid, Caption(RotorField::Mass), txtMass_, cmbMassUnit_);
    cmbGrade_ = new QComboBox(frame);
    cmbGrade_->setObjectName("cmbGrade");
    cmbGrade_->setAccessibleName(Caption(RotorField::Grade));
    for (const std::string& grade : RotorGradeChoices()) {
        // The text is for the operator, as "G 6.3", and the data is the bare "6.3" that Show
        // searches for and Entries reads. "none" carries an empty grade.
        cmbGrade_->addItem(grade.empty() ? QString("none") : Q("G " + grade), Q(grade));
    }
    AddRow(grid, Caption(RotorField::Grade), cmbGrade_, new QLabel("mm/s", frame));
    txtServiceSpeed_ = MakeBox(frame, "txtServiceSpeed", Caption(RotorField::ServiceSpeed));
    // Left empty, the speed the job measures is the service speed.
    const double measured = MeasuredSpeed(g_);
    // A placeholder is not the box's text: Entries still reads "", so a measured speed shown here
    // is not stored as if it had been typed.
    txtServiceSpeed_->setPlaceholderText(
        measured > 0 ? Q("measured: " + FormatPattern(measured, "0")) : QString("as measured"));
    AddRow(grid, Caption(RotorField::ServiceSpeed), txtServiceSpeed_, new QLabel("RPM", frame));
    // Index 0 is bearing A and 1 is bearing B, as in RotorEntries::bearings; Box relies on the
    // same order.
    for (int b = 0; b < 2; ++b) {
        const RotorField field = b == 0 ? RotorField::BearingA : RotorField::BearingB;
        txtBearing_[std::size_t(b)] =
            MakeBox(frame, QString("txtBearing_%1").arg(b), Caption(field));
        AddRow(grid, Caption(field), txtBearing_[std::size_t(b)],
               new QLabel(
                   b == 0 ? "beside plane 1 (two planes only)" : "beside plane 2 (two planes only)",
                   frame));
    }
    return frame;
}

QGroupBox* RotorTab::BuildPlanesFrame() {
    auto* frame = new QGroupBox("Correction Planes", this);
    auto* grid = new QVBoxLayout(frame);
    // The headings and the plane rows are separate layouts, so these shared fixed widths, with the
    // radius stretching in both, keep the columns lined up.
    constexpr int kCaptionWidth = 56, kUnitWidth = 80;
    auto* headings = new QHBoxLayout;
    headings->addSpacing(kCaptionWidth);
    headings->addWidget(new QLabel("Correction radius", frame), 1);
    for (const char* heading : {"Radius unit", "Weight unit"}) {
        auto* label = new QLabel(heading, frame);
        label->setFixedWidth(kUnitWidth);
        headings->addWidget(label);
    }
    grid->addLayout(headings);
    for (int p = 1; p <= kMaxPlanes; ++p) {
        PlaneRow& row = planes_[std::size_t(p - 1)];
        // Each plane's boxes in a row of their own: a unit list answers a screen reader with the
        // unit it shows, so the rows tell the planes apart.
        row.row = new QWidget(frame);
        row.row->setObjectName(QString("PlaneRow_%1").arg(p));
        auto* line = new QHBoxLayout(row.row);
        // Default margins would indent the row and push its columns out from under the headings.
        line->setContentsMargins(0, 0, 0, 0);
        auto* caption = new QLabel(QString("Plane %1").arg(p), row.row);
        row.radius =
            MakeBox(row.row, QString("txtRadius_%1").arg(p), Caption(RotorField::Radius, p));
        row.radiusUnit = MakeUnits<RadiusUnit>(
            row.row, QString("cmbRadiusUnit_%1").arg(p), Caption(RotorField::RadiusUnit, p),
            {{"mm", RadiusUnit::Millimetre}, {"in", RadiusUnit::Inch}});
        row.weightUnit = MakeUnits<CorrectionWeightUnit>(
            row.row, QString("cmbWeightUnit_%1").arg(p), Caption(RotorField::WeightUnit, p),
            {{"g", CorrectionWeightUnit::Gram}, {"oz", CorrectionWeightUnit::Ounce}});
        caption->setBuddy(row.radius);
        caption->setFixedWidth(kCaptionWidth);
        row.radiusUnit->setFixedWidth(kUnitWidth);
        row.weightUnit->setFixedWidth(kUnitWidth);
        line->addWidget(caption);
        line->addWidget(row.radius, 1);
        line->addWidget(row.radiusUnit);
        line->addWidget(row.weightUnit);
        grid->addWidget(row.row);
    }
    return frame;
}

// Row k stands for response column k, not for channel k. Which channel that is depends on the
// working copy, so ShowCounts writes the caption and the unit.
QGroupBox* RotorTab::BuildLimitsFrame() {
    auto* frame = new QGroupBox("Alarm Limits (1x)", this);
    auto* grid = new QGridLayout(frame);
    for (std::size_t k = 0; k < limits_.size(); ++k) {
        LimitRow& row = limits_[k];
        row.caption = new QLabel(frame);
        // This accessible name holds until ShowCounts replaces it with the channel's own caption.
        row.limit = MakeBox(frame, QString("txtAlarmLimit_%1").arg(k + 1),
                            QString("Response %1 alarm limit").arg(k + 1));
        row.unit = new QLabel(frame);
        row.caption->setBuddy(row.limit);
        grid->addWidget(row.caption, int(k), 0);
        grid->addWidget(row.limit, int(k), 1);
        grid->addWidget(row.unit, int(k), 2);
    }
    return frame;
}

QGroupBox* RotorTab::BuildPartiesFrame() {
    auto* frame = new QGroupBox("Report", this);
    auto* grid = new QGridLayout(frame);
    for (std::size_t i = 0; i < txtParty_.size(); ++i) {
        const QString caption = QString(kReportPartyFields[i].caption);
        // The object name is made from the caption, giving "txtCustomer" for "Customer", so
        // changing a caption in the table renames the box as well.
        txtParty_[i] = MakeBox(frame, "txt" + caption, caption);
        // Stops typing at the limit; ReadParties still checks the text when it is read.
        txtParty_[i]->setMaxLength(int(kMaxPartyLength));
        AddRow(grid, caption, txtParty_[i]);
    }
    return frame;
}

// Shows the rows for the settled plane count and the response channels of the copy as it is now,
// so edits on the other tabs must be committed first. Hidden boxes keep their text, and a row that
// comes back shows what was typed in it.
void RotorTab::ShowCounts() {
    const int planes = SettledPlaneCount(copy_);
    for (int p = 1; p <= kMaxPlanes; ++p) {
        planes_[std::size_t(p - 1)].row->setVisible(p <= planes);
    }
    const std::vector<int> channels = ResponseChannelsOf(copy_);
    for (std::size_t k = 0; k < limits_.size(); ++k) {
        const LimitRow& row = limits_[k];
        const bool shown = k < channels.size();
        for (QWidget* w : std::initializer_list<QWidget*>{row.caption, row.limit, row.unit}) {
            w->setVisible(shown);
        }
        // A hidden row keeps its old caption and unit, because there is no channel to take new
        // ones from.
        if (!shown) continue;
        const int channel = channels[k];
        // Channel numbers start at 1 and the name array at 0. With response channels 2 and 4, the
        // second row takes the name at index 3 and reads "Ch 4 alarm limit", followed by the name
        // in brackets if there is one.
        const std::string name = copy_.Channels.ChannelName[std::size_t(channel - 1)].Trimmed();
        const QString caption = Caption(RotorField::AlarmLimit, channel);
        row.caption->setText(name.empty() ? caption : caption + " (" + Q(name) + ")");
        row.limit->setAccessibleName(caption);
        row.unit->setText(Q(UnitLabel(copy_.Channels, channel)));
    }
}

void RotorTab::Show(const RotorEntries& e) {
    txtMass_->setText(Q(e.mass));
    ShowUnit(cmbMassUnit_, e.massUnit);
    // A grade that is not in the list shows as "none", the first item.
    cmbGrade_->setCurrentIndex(std::max(0, cmbGrade_->findData(Q(e.grade))));
    txtServiceSpeed_->setText(Q(e.serviceSpeed));
    for (std::size_t p = 0; p < planes_.size(); ++p) {
        planes_[p].radius->setText(Q(e.planes[p].radius));
        ShowUnit(planes_[p].radiusUnit, e.planes[p].radiusUnit);
        ShowUnit(planes_[p].weightUnit, e.planes[p].weightUnit);
    }
    for (std::size_t b = 0; b < 2; ++b) txtBearing_[b]->setText(Q(e.bearings[b]));
    for (std::size_t k = 0; k < limits_.size(); ++k) limits_[k].limit->setText(Q(e.alarmLimits[k]));
    for (std::size_t i = 0; i < txtParty_.size(); ++i) {
        // kReportPartyFields drives building, showing and reading alike, so box i and member i
        // belong together throughout.
        txtParty_[i]->setText(Q(e.parties.*kReportPartyFields[i].member));
    }
}

// Takes each box as it stands, hidden rows included; ReadRotorEntries skips those beyond the
// counts it is given. Nothing is trimmed or checked here.
RotorEntries RotorTab::Entries() const {
    const auto text = [](const QLineEdit* box) { return box->text().toStdString(); };
    RotorEntries e;
    e.mass = text(txtMass_);
    e.massUnit = UnitOf<MassUnit>(cmbMassUnit_);
    // Read from the item's data, since the visible text has "G " in front or says "none".
    e.grade = cmbGrade_->currentData().toString().toStdString();
    e.serviceSpeed = text(txtServiceSpeed_);
    for (std::size_t p = 0; p < planes_.size(); ++p) {
        e.planes[p] = {text(planes_[p].radius), UnitOf<RadiusUnit>(planes_[p].radiusUnit),
                       UnitOf<CorrectionWeightUnit>(planes_[p].weightUnit)};
    }
    for (std::size_t b = 0; b < 2; ++b) e.bearings[b] = text(txtBearing_[b]);
    for (std::size_t k = 0; k < limits_.size(); ++k) e.alarmLimits[k] = text(limits_[k].limit);
    for (std::size_t i = 0; i < txtParty_.size(); ++i) {
        e.parties.*kReportPartyFields[i].member = text(txtParty_[i]);
    }
    return e;
}

// The counts are taken from the copy at the moment of reading, by the same SettledPlaneCount and
// ResponseChannelsOf that ShowCounts uses. Called after ShowCounts, as Save does, it judges the
// rows the operator sees.
RotorEntriesRead RotorTab::Read() const {
    return ReadRotorEntries(Entries(), SettledPlaneCount(copy_), ResponseChannelsOf(copy_));
}

// Finds a box for whatever field it is given and never returns null, so Focus can use the result
// unchecked.
QWidget* RotorTab::Box(RotorFieldRef f) const {
    switch (f.field) {
        case RotorField::Mass:
            return txtMass_;
        case RotorField::MassUnit:
            return cmbMassUnit_;
        case RotorField::Grade:
            return cmbGrade_;
        case RotorField::ServiceSpeed:
            return txtServiceSpeed_;
        case RotorField::Radius:
        case RotorField::RadiusUnit:
        case RotorField::WeightUnit: {
            // Planes count from 1; clamping sends an index of 0, a field without a plane, to plane
            // 1 and one too high to the last plane.
            const PlaneRow& row = planes_[std::size_t(std::clamp(f.index, 1, kMaxPlanes) - 1)];
            // The cast gives the expression a common type, as a QLineEdit pointer and a QComboBox
            // pointer do not convert to each other.
            return f.field == RotorField::Radius       ? static_cast<QWidget*>(row.radius)
                   : f.field == RotorField::RadiusUnit ? row.radiusUnit
                                                       : row.weightUnit;
        }
        case RotorField::BearingA:
            return txtBearing_[0];
        case RotorField::BearingB:
            return txtBearing_[1];
        case RotorField::AlarmLimit: {
            // Here the index is a channel number and has to be looked up for its row: with
            // response channels 2 and 4, index 4 leads to the second limit box.
            const std::vector<int> channels = ResponseChannelsOf(copy_);
            for (std::size_t k = 0; k < channels.size() && k < limits_.size(); ++k) {
                if (channels[k] == f.index) return limits_[k].limit;
            }
            // A channel that is not among the response channels leads to the first limit box.
            return limits_[0].limit;
        }
        case RotorField::Customer:
        case RotorField::Site:
        case RotorField::Machine:
        case RotorField::Tag:
        case RotorField::Technician:
            // Works because the party fields of the enumeration and the boxes both follow the
            // order of kReportPartyFields.
            return txtParty_[std::size_t(f.field) - std::size_t(RotorField::Customer)];
    }
    return txtMass_;
}

void RotorTab::Focus(RotorFieldRef field) {
    QWidget* box = Box(field);
    box->setFocus();
    // Selecting the refused text lets the operator type over it at once; a list only takes the
    // focus.
    if (auto* line = qobject_cast<QLineEdit*>(box)) line->selectAll();
}

}  // namespace veltrim
