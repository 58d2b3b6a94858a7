#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <functional>

#include "config/analyzer_setup.h"
#include "config/config_working_copy.h"
#include "core/global_values.h"
#include "core/messages.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;

namespace veltrim {

// The configuration dialog's "Acquisition" tab: shows the working copy's analyzer setup and
// plane count, hands every entry to the analyzer-setup rules and shows what they decide.
// Nothing here reaches the project; the dialog's Save does that with the copy.
class AcquisitionTab : public QWidget {
    Q_OBJECT

  public:
    // The copy, the program state and the message sink are the dialog's and outlive the tab.
    AcquisitionTab(ConfigWorkingCopy& copy, const GlobalValues& g, MessageSink& messages,
                   QWidget* parent = nullptr);

    // Shows every box from the copy again: the plane list follows channel types changed on the
    // other tab.
    void ShowFromCopy();
    // Puts the analyzer's frame under the Tavrix module's.
    void AddAnalyzerChoice(QWidget* frame);
    // The analyzer frame chose a sound device at `rate` samples a second (0: another analyzer):
    // the frequency list offers what that rate allows.
    void SetSoundRate(double rate);
    // Checks and stores what the operator typed but has not left yet; a refused entry is shown
    // and its box shows the stored value again.
    void Commit();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Build();
    void ShowFrequencyList();
    void ShowPlanes();
    void ShowNote();
    void ShowAverages();
    void ShowEnabledState();

    void OnListChosen(int box, int position);
    void OnModuleClicked(int module);
    void ApplyTypedAverages();
    void ApplyTypedPlanes();
    void LeaveCutoff(int box);
    // Runs one entry; a refusal is shown, `reshow` puts the stored value back and the box takes
    // the focus again.
    SetupEntry Apply(QWidget* box, const std::function<SetupEntry()>& entry,
                     const std::function<void()>& reshow);

    ConfigWorkingCopy& copy_;
    const GlobalValues& g_;
    MessageSink& messages_;

    std::array<QRadioButton*, 2> optZB_{};
    std::array<QComboBox*, 4> combo2_{};
    QComboBox* cmbNPlanes_ = nullptr;
    QLabel* lblFRange_ = nullptr;
    QVBoxLayout* leftColumn_ = nullptr;
    QLineEdit* FIFO_ = nullptr;
    std::array<QLineEdit*, 2> txtLowFreq_{};

    std::array<QString, 2> cutoffShown_;  // what each cutoff box last showed of the copy
    QString planesShown_;                 // what the plane box last showed of the copy
    bool applying_ = false;               // a message box taking the focus is not leaving a box
};

}  // namespace veltrim
