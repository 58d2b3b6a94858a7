/*
 * Measures a known signal on one channel and turns it into a sensitivity or a full scale. Measure
 * checks the typed frequency and level, asks the job for a capture and starts a timer, whose ticks
 * run StepCapture to gather the tone's level block by block until Calibrate can work it out.
 * Finish ends both the successful and the failed path and opens Set only for a good result. The
 * working copy is only read here: Set keeps the value in chosen_ for the caller.
 */
#include "config/channel_calibration_dialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "core/codepage.h"
#include "core/number_format.h"
#include "core/number_parse.h"

namespace veltrim {
namespace {

// The first block of a stream carries its resampler's start; the next four are measured.
constexpr int kSettlingBlocks = 1;
constexpr int kMeasuredBlocks = 4;

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Both job and copy are held by reference, so they must outlive the dialog.
ChannelCalibrationDialog::ChannelCalibrationDialog(BalancingJob& job, const ConfigWorkingCopy& copy,
                                                   int ch, bool anyFullScale, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      job_(job),
      copy_(copy),
      ch_(ch),
      streamAnalyzer_(anyFullScale),
      optSensitivity_(new QRadioButton("Sensitivity from a calibrator", this)),
      optFullScale_(new QRadioButton("Full scale from a sine of known volts", this)),
      txtHz_(new QLineEdit("159.2", this)),
      txtLevel_(new QLineEdit("1", this)),
      lblLevelUnit_(new QLabel(this)),
      lblResult_(new QLabel(this)),
      cmdMeasure_(new QPushButton("&Measure", this)),
      cmdSet_(new QPushButton("&Set", this)),
      stepTimer_(new QTimer(this)) {
    setObjectName("frmCalibrate");
    setWindowTitle("Calibrate Channel");
    setModal(true);
    // Channels count from 1 and the arrays from 0, so channel 3 reads index 2; a ch of 0 would
    // wrap to a huge index.
    const std::size_t i = std::size_t(ch - 1);
    auto* heading =
        new QLabel(QString("Channel %1: %2. Put the known signal on its input, then Measure.")
                       .arg(ch)
                       .arg(Q(copy.Channels.ChannelName[i].Trimmed())),
                   this);
    heading->setObjectName("lblCalibrateChannel");

    optSensitivity_->setObjectName("optCalibrateSensitivity");
    optSensitivity_->setAccessibleName(optSensitivity_->text());
    optFullScale_->setObjectName("optCalibrateFullScale");
    optFullScale_->setAccessibleName(optFullScale_->text());
    optFullScale_->setEnabled(anyFullScale);
    optFullScale_->setToolTip(anyFullScale ? QString()
                                           : "The Tavrix's full scale is chosen from its list");
    auto* targets = new QButtonGroup(this);
    targets->addButton(optSensitivity_);
    targets->addButton(optFullScale_);
    optSensitivity_->setChecked(true);

    txtHz_->setObjectName("txtCalibrationHz");
    txtHz_->setAccessibleName("Frequency (Hz)");
    txtLevel_->setObjectName("txtCalibrationLevel");
    txtLevel_->setAccessibleName("Known RMS level");
    lblResult_->setObjectName("lblCalibrationResult");
    lblResult_->setWordWrap(true);
    lblResult_->setMinimumWidth(420);
    // Room for the before-and-after line when it wraps, so the fields above do not shrink.
    lblResult_->setMinimumHeight(2 * lblResult_->fontMetrics().lineSpacing());
    cmdMeasure_->setObjectName("cmdMeasure");
    cmdMeasure_->setAccessibleName("Measure");
    cmdSet_->setObjectName("cmdCalibrationSet");
    cmdSet_->setAccessibleName("Set");
    cmdSet_->setEnabled(false);
    auto* cmdClose = new QPushButton("&Close", this);
    cmdClose->setObjectName("cmdCalibrationClose");
    cmdClose->setAccessibleName("Close");
    // Qt makes a dialog's push buttons auto-default, so Enter in a number field would press one of
    // them; turned off, measuring needs a deliberate press.
    for (QPushButton* button : {cmdMeasure_, cmdSet_, cmdClose}) button->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Frequency (Hz):", this), 0, 0);
    grid->addWidget(txtHz_, 0, 1);
    grid->addWidget(new QLabel("Known level:", this), 1, 0);
    grid->addWidget(txtLevel_, 1, 1);
    grid->addWidget(lblLevelUnit_, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdMeasure_);
    buttons->addStretch();
    buttons->addWidget(cmdSet_);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(optSensitivity_);
    layout->addWidget(optFullScale_);
    layout->addLayout(grid);
    layout->addWidget(lblResult_);
    layout->addLayout(buttons);

    // Stepped as the main window steps the acquisition cycle: one driver call at a time, so
    // the dialog stays live while blocks arrive.
    stepTimer_->setInterval(1);
    connect(stepTimer_, &QTimer::timeout, this, &ChannelCalibrationDialog::StepCapture);
    connect(targets, &QButtonGroup::buttonClicked, this, [this] { ShowTarget(); });
    connect(cmdMeasure_, &QPushButton::clicked, this, &ChannelCalibrationDialog::Measure);
    connect(cmdSet_, &QPushButton::clicked, this, [this] {
        if (!result_ || !result_->ok) return;
        chosen_ = Outcome{Target(), result_->after};
        accept();
    });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    // buttonClicked answers the user's clicks, not setChecked, so the first unit and current value
    // need this direct call.
    ShowTarget();
}

ChannelCalibrationDialog::~ChannelCalibrationDialog() = default;

CalibrationTarget ChannelCalibrationDialog::Target() const {
    return optFullScale_->isChecked() ? CalibrationTarget::FullScale
                                      : CalibrationTarget::Sensitivity;
}

// Shows the unit and stored value for the picked target and discards any result: a measured
// sensitivity left standing would otherwise be handed over as a full scale.
void ChannelCalibrationDialog::ShowTarget() {
    const std::size_t i = std::size_t(ch_ - 1);
    // Units are stored in code page 1252, while Q decodes UTF-8; unconverted, a non-ASCII unit
    // would come out garbled.
    const std::string units = Cp1252ToUtf8(copy_.Channels.Units[i]);
    lblLevelUnit_->setText(Target() == CalibrationTarget::FullScale ? "V RMS" : Q(units + " RMS"));
    result_.reset();
    cmdSet_->setEnabled(false);
    lblResult_->setText(
        Target() == CalibrationTarget::FullScale
            ? "Full scale now: " + Q(FormatValue(copy_.Channels.FullScaleVolts[i])) + " V"
            : "Sensitivity now: " + Q(FormatValue(copy_.Channels.EuPerVolt[i])) + " mV/EU");
}

void ChannelCalibrationDialog::Measure() {
    const std::optional<double> hz = ParseNumber(txtHz_->text().toStdString());
    const std::optional<double> level = ParseNumber(txtLevel_->text().toStdString());
    // Written as !(x > 0) so that a NaN, for which x > 0 is false, is refused along with zero and
    // negative values.
    if (!hz || !(*hz > 0) || !level || !(*level > 0)) {
        lblResult_->setText("Give the known signal's frequency and RMS level, both above 0.");
        return;
    }
    capture_ = job_.CaptureForCalibration();
    if (!capture_) {
        lblResult_->setText("Switch acquisition off to calibrate.");
        return;
    }
    signal_ = {*hz, *level};
    sumOfSquares_ = 0;
    measured_ = 0;
    result_.reset();
    cmdSet_->setEnabled(false);
    // Stays off until Finish, so a second press cannot replace the running capture.
    cmdMeasure_->setEnabled(false);
    lblResult_->setText("Measuring...");
    stepTimer_->start();
}

// One timer tick makes one capture step. Once the first block is past, each finished block adds
// its squared tone level, and the fourth one leads to the result.
void ChannelCalibrationDialog::StepCapture() {
    if (!capture_) return stepTimer_->stop();
    try {
        if (!capture_->Step() || capture_->Blocks() <= kSettlingBlocks) return;
        const double rms = ToneRmsVolts(capture_->Channel(ch_), capture_->SampleRate(), signal_.hz);
        // Squares are averaged rather than levels, so the mean is one of power: blocks of 1, 1, 1
        // and 2 V sum to 7, and the root of 7 / 4 gives 1.32 V, not 1.25 V.
        sumOfSquares_ += rms * rms;
        if (++measured_ < kMeasuredBlocks) return;
        {
            const std::size_t i = std::size_t(ch_ - 1);
            // Filled by position, so the order must follow the fields of CalibratedChannel.
            const CalibratedChannel channel{
                std::sqrt(sumOfSquares_ / measured_),
                capture_->FullScale(ch_),
                copy_.Channels.FullScaleVolts[i],
                copy_.Channels.EuPerVolt[i],
                streamAnalyzer_,
                std::abs(CouplingResponse(job_.Processor().Coupling(), signal_.hz))};
            // Stored before Finish, which reads it to decide whether Set opens. An exception
            // thrown earlier leaves result_ empty, as Measure left it, so Set stays shut.
            result_ = Calibrate(Target(), signal_, channel);
            Finish(CalibrationText(Target(), *result_));
        }
    } catch (const std::exception& fault) {
        Finish(fault.what());
    }
}

// Both outcomes end here: the timer stops, the capture is released and Measure opens again, so the
// operator can retry after a fault.
void ChannelCalibrationDialog::Finish(const std::string& text) {
    stepTimer_->stop();
    capture_.reset();
    lblResult_->setText(Q(text));
    cmdMeasure_->setEnabled(true);
    cmdSet_->setEnabled(result_ && result_->ok);
}

}  // namespace veltrim
