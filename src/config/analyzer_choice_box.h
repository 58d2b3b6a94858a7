#pragma once

#include <QGroupBox>
#include <array>
#include <optional>
#include <string>

#include "acquisition/analyzer_choice.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace veltrim {

// The "Analyzer" frame of the configuration's Acquisition tab: the Tavrix, the simulated rotor,
// a sound device (one of the capture devices ALSA lists, or a name typed in, at a rate) or a
// recording (chosen with a file dialog), and the channel map and AC coupling of the last two.
class AnalyzerChoiceBox : public QGroupBox {
    Q_OBJECT

  public:
    AnalyzerChoiceBox(const AnalyzerChoice& current, QWidget* parent = nullptr);

    // What the frame says, or nothing with the reason in `error` (no recording chosen, a channel
    // map that is not one).
    std::optional<AnalyzerChoice> Choice(std::string& error) const;
    // Whether the option checked now is the sound device or the recording.
    bool StreamChecked() const;
    // The samples a second a sound device is asked for (48000 for "the nearest"); 0 while the
    // frame chooses another analyzer.
    double SoundRate() const;

  signals:
    // Another analyzer option was checked.
    void kindChanged();
    void soundRateChanged(double rate);

  private:
    void Show(const AnalyzerChoice& choice);
    void ShowEnabledState();
    void BrowseRecording();

    std::array<QRadioButton*, 4> optAnalyzer_{};
    QComboBox* cmbSoundDevice_;
    QComboBox* cmbSoundRate_;
    QLineEdit* txtRecording_;
    QPushButton* cmdBrowseRecording_;
    QLineEdit* txtChannelMap_;
    QLineEdit* txtCouplingHz_;
    QComboBox* cmbCouplingOrder_;
};

}  // namespace veltrim
