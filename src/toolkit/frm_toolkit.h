#pragma once

#include <QDialog>
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/messages.h"
#include "toolkit/drill_bit.h"
#include "toolkit/toolkit_registry.h"
#include "toolkit/toolkit_settings.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QWindow;

namespace veltrim {

class ResultantVectorTab;

// The "Balance Toolkit" dialog: turns the operator's typing and unit choices into calls of the
// toolkit calculators and shows their results; it keeps nothing beyond its own opening except
// what it stores in the program-wide ToolkitSettings.
class frmToolkit : public QDialog {
    Q_OBJECT

  public:
    // The settings and the message sink are the caller's and outlive the dialog; owner is only
    // used to centre it.
    frmToolkit(ToolkitSettings& settings, MessageSink& messages, QWidget* owner);

    void RelabelUnits();
    // Runs the calculator of that name (CalcTrialWeight, ...) on what the dialog holds and shows
    // what it writes.
    void RunCalculator(std::string_view name);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    struct InputBox {
        QLineEdit* edit = nullptr;
        const ToolkitBox* box = nullptr;
    };

    void BuildFrame();
    QWidget* BuildTrialWeightTab();
    QWidget* BuildSplitTab();
    QWidget* BuildResultantTab();
    QWidget* BuildChordTab();
    QWidget* BuildRunoutTab();
    QWidget* BuildForceTab();
    QWidget* BuildToleranceTab();
    QWidget* BuildStockTab();
    QWidget* BuildDrillTab();
    QWidget* BuildArcWeightTab();

    QLineEdit* MakeBox(const char* name);
    QLabel* MakeLabel(const char* name, const QString& caption = {});
    QComboBox* MakeSelector(const char* name, const QString& prompt);
    // The rotor weight's unit beside its box; the trial-weight and tolerance tabs share it.
    QComboBox* MakeRotorWeightSelector(const char* name);

    void Load();
    void FillSelectors();
    void SelectStoredUnits();
    void SetDefaultInputs();
    void ShowTab(int index);
    void OnSelectorChanged(QComboBox* selector, int index);
    void ShowGivenQuantity();
    void ApplyStockLayout();
    void RelabelChordCaptions();
    void LeaveBox(QLineEdit* edit);
    void RunCalculators(const std::vector<std::string>& names);
    ToolkitTexts CurrentTexts() const;
    void FocusAndSelect(const std::string& boxName);
    void SetLabel(const std::string& name, const std::string& text);
    void NoteFocusWindow(QWindow* window);

    ToolkitSettings& settings_;
    MessageSink& messages_;
    QWidget* owner_;
    bool shownOnce_ = false;
    bool isLoading = false;
    bool leaving_ = false;
    bool forwardingFocusOut_ = false;
    // The dialog lost the focus to a window of its own (a message box), so its activation rule,
    // meant for the operator coming back from elsewhere, does not apply on its return.
    bool leftForOwnWindow_ = false;
    std::string savedText;
    DrillState drill_;

    QTabWidget* SSTab1 = nullptr;
    QGroupBox* frameForce_ = nullptr;
    QGroupBox* frameMaterial_ = nullptr;
    QGroupBox* frameWeight_ = nullptr;
    QGroupBox* frameLength_ = nullptr;
    QComboBox* cmbForceEU = nullptr;
    QComboBox* cmbMaterial = nullptr;
    QComboBox* cmbWtEU = nullptr;
    QComboBox* cmbLenEU = nullptr;
    QComboBox* cmbBalGrade = nullptr;
    QComboBox* cmbStockType = nullptr;
    std::array<QComboBox*, 2> rotorWeightEU_{};  // on the trial-weight and the tolerance tab
    QComboBox* CAA_cboGiven = nullptr;
    QComboBox* CAA_cboFind = nullptr;
    ResultantVectorTab* resultantTab_ = nullptr;
    std::map<QObject*, InputBox> boxes_;
};

}  // namespace veltrim
