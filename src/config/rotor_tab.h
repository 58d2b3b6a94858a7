#pragma once

#include <QWidget>
#include <array>

#include "config/config_working_copy.h"
#include "config/rotor_entries.h"
#include "core/global_values.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace veltrim {

// The configuration dialog's "Rotor" tab: the rotor data the balance quality is judged by, each
// response channel's alarm limit and the printed report's parties, shown from the project and
// read by the rotor-entry rules when the dialog saves. Nothing here reaches the job; the dialog
// hands what Read accepts to the job's operation.
class RotorTab : public QWidget {
    Q_OBJECT

  public:
    // The copy and the program state are the dialog's and outlive the tab. `editable` false: the
    // rotor data file was refused, so the boxes only show why.
    RotorTab(const ConfigWorkingCopy& copy, const GlobalValues& g, bool editable,
             QWidget* parent = nullptr);

    // Shows a row for each plane and response channel of the copy as it now is.
    void ShowCounts();
    // The entries read for the planes and response channels Save settles on.
    RotorEntriesRead Read() const;
    // Shows the field's box with its text selected, for the operator to correct it.
    void Focus(RotorFieldRef field);

  private:
    QGroupBox* BuildRotorFrame();
    QGroupBox* BuildPlanesFrame();
    QGroupBox* BuildLimitsFrame();
    QGroupBox* BuildPartiesFrame();
    void Show(const RotorEntries& entries);
    RotorEntries Entries() const;
    QWidget* Box(RotorFieldRef field) const;

    const ConfigWorkingCopy& copy_;
    const GlobalValues& g_;

    QLineEdit* txtMass_ = nullptr;
    QComboBox* cmbMassUnit_ = nullptr;
    QComboBox* cmbGrade_ = nullptr;
    QLineEdit* txtServiceSpeed_ = nullptr;
    struct PlaneRow {
        QWidget* row = nullptr;
        QLineEdit* radius = nullptr;
        QComboBox* radiusUnit = nullptr;
        QComboBox* weightUnit = nullptr;
    };
    std::array<PlaneRow, kMaxPlanes> planes_{};
    std::array<QLineEdit*, 2> txtBearing_{};
    struct LimitRow {
        QLabel* caption = nullptr;
        QLineEdit* limit = nullptr;
        QLabel* unit = nullptr;
    };
    std::array<LimitRow, kMaxResponseChannels> limits_{};
    std::array<QLineEdit*, kReportPartyFields.size()> txtParty_{};
};

}  // namespace veltrim
