#pragma once

#include <QDialog>
#include <memory>
#include <optional>

#include "acquisition/channel_calibration.h"
#include "config/config_working_copy.h"
#include "job/balancing_job.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace veltrim {

// "Calibrate...": with a known signal on a channel's input, measures it through the analyzer in
// use and offers the sensitivity or the full scale it gives, before and after; Set hands the
// value to the channel table.
class ChannelCalibrationDialog : public QDialog {
    Q_OBJECT

  public:
    // Channel `ch` as the working copy has it. `anyFullScale`: the analyzer in use is a sound
    // device or a recording, whose samples are shares of the full scale, which may then be set.
    ChannelCalibrationDialog(BalancingJob& job, const ConfigWorkingCopy& copy, int ch,
                             bool anyFullScale, QWidget* parent = nullptr);
    ~ChannelCalibrationDialog() override;

    struct Outcome {
        CalibrationTarget target;
        double value;
    };
    // What Set chose; nothing after Close.
    std::optional<Outcome> Chosen() const { return chosen_; }

  private:
    void Measure();
    void StepCapture();
    void Finish(const std::string& text);
    CalibrationTarget Target() const;
    void ShowTarget();

    BalancingJob& job_;
    const ConfigWorkingCopy& copy_;
    int ch_;
    bool streamAnalyzer_;
    QRadioButton* optSensitivity_;
    QRadioButton* optFullScale_;
    QLineEdit* txtHz_;
    QLineEdit* txtLevel_;
    QLabel* lblLevelUnit_;
    QLabel* lblResult_;
    QPushButton* cmdMeasure_;
    QPushButton* cmdSet_;
    QTimer* stepTimer_;
    std::unique_ptr<CalibrationCapture> capture_;
    CalibrationSignal signal_;
    double sumOfSquares_ = 0;
    int measured_ = 0;
    std::optional<CalibrationResult> result_;
    std::optional<Outcome> chosen_;
};

}  // namespace veltrim
