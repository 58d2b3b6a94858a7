#pragma once

#include <QDialog>
#include <functional>
#include <map>
#include <string>

#include "core/messages.h"
#include "toolkit/drill_bit.h"
#include "toolkit/toolkit_input.h"
#include "toolkit/toolkit_settings.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace veltrim {

class ResultantVectorTab;

// The "Balance Toolkit" dialog: turns the operator's typing and unit choices into calls of the
// toolkit calculators and shows their results; it keeps nothing beyond its own opening except
// what it stores in the program-wide ToolkitSettings.
class frmToolkit : public QDialog {
    Q_OBJECT

  public:
    // The settings are the caller's and outlive the dialog; owner is only used to centre it.
    frmToolkit(ToolkitSettings& settings, QWidget* owner);

    // Shows a message box with an OK button; tests replace it to record what the operator would
    // see.
    std::function<void(const std::string& text, const std::string& title, MessageIcon icon)>
        showMessage;

    void RelabelUnits();
    void CalcTrialWeight();
    void CalcSplitSpread();
    void CalcSplitUpperLower();
    void CalcResultant();
    void CalcChordAngleArc();
    void CalcRunout();
    void CalcForce();
    void CalcUnbalanceTolerance();
    void CalcStockLength();
    void CalcStockWeight();
    void CalcDrillDepth();
    void CalcDrillWeight();
    void CalcArcEffect();
    void CalcArcDesired();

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

    void Load();
    void FillSelectors();
    void SelectStoredUnits();
    void SetDefaultInputs();
    void ShowTab(int index);
    void OnSelectorChanged(QComboBox* selector, int index);
    void OnGivenChanged();
    void ApplyStockLayout();
    void RelabelChordCaptions();
    void LeaveBox(QLineEdit* edit);
    InputCheck CheckBox(const QLineEdit* edit, const ToolkitBox& box) const;
    void RunCalculators(const std::string& boxName);
    void FocusAndSelect(const char* boxName);
    void SetLabel(const char* name, const std::string& text);
    std::string BoxText(const char* name) const;

    ToolkitSettings& settings_;
    QWidget* owner_;
    bool shownOnce_ = false;
    bool isLoading = false;
    bool leaving_ = false;
    bool forwardingFocusOut_ = false;
    std::string savedText;
    float materialDensity = 0;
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
    QComboBox* CAA_cboGiven = nullptr;
    QComboBox* CAA_cboFind = nullptr;
    ResultantVectorTab* resultantTab_ = nullptr;
    std::map<QObject*, InputBox> boxes_;
};

}  // namespace veltrim
