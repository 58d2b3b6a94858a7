/*
 * Offers four analyzers as option buttons and edits the settings of the two that deliver a stream.
 * The widgets hold all the state: the constructor fills them through Show, and Choice reads them
 * back, checks them and builds a new AnalyzerChoice or gives a reason for refusing. The options'
 * position ties everything together, since it is at once the button id, the index into the kind
 * and caption tables and the number tested for sound and recording. Clicks on an option and
 * changes of rate are passed on as signals, so that a listener can follow the usable sound rate.
 */
#include "config/analyzer_choice_box.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "acquisition/sound_device.h"
#include "core/number_parse.h"

namespace veltrim {
namespace {

// In the order of the option buttons.
constexpr AnalyzerKind kKinds[] = {AnalyzerKind::Hardware, AnalyzerKind::Simulated,
                                   AnalyzerKind::Sound, AnalyzerKind::Recording};
// Must stay in step with kKinds. ShowEnabledState, StreamChecked and SoundRate also refer to the
// sound device as 2 and the recording as 3, so reordering the tables means changing those too.
constexpr const char* kCaptions[] = {"Tavrix", "Simulated", "Sound Device", "Recording"};
// 0 means that no particular rate is demanded; the list shows it as "48000 or the nearest".
constexpr int kRates[] = {0, 44100, 48000, 88200, 96000, 192000};
constexpr double kDefaultSoundRate = 48000;  // what "48000 or the nearest" gets from most devices

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

AnalyzerChoiceBox::AnalyzerChoiceBox(const AnalyzerChoice& current, QWidget* parent)
    : QGroupBox("Analyzer", parent),
      cmbSoundDevice_(new QComboBox(this)),
      cmbSoundRate_(new QComboBox(this)),
      txtRecording_(new QLineEdit(this)),
      cmdBrowseRecording_(new QPushButton("Browse...", this)),
      txtChannelMap_(new QLineEdit(this)),
      txtCouplingHz_(new QLineEdit(this)),
      cmbCouplingOrder_(new QComboBox(this)) {
    setObjectName("fraAnalyzer");
    auto* grid = new QGridLayout(this);
    auto* kinds = new QButtonGroup(this);
    auto* buttons = new QHBoxLayout;
    // The loop index becomes the button id, the object name's suffix and the index into both
    // tables.
    for (int i = 0; i < 4; ++i) {
        optAnalyzer_[i] = new QRadioButton(kCaptions[i], this);
        optAnalyzer_[i]->setObjectName(QString("optAnalyzer_%1").arg(i));
        optAnalyzer_[i]->setAccessibleName(kCaptions[i]);
        kinds->addButton(optAnalyzer_[i], i);
        buttons->addWidget(optAnalyzer_[i]);
    }
    grid->addLayout(buttons, 0, 0, 1, 3);

    cmbSoundDevice_->setObjectName("cmbSoundDevice");
    cmbSoundDevice_->setAccessibleName("Sound Device");
    cmbSoundDevice_->setToolTip("ALSA capture device (a name may be typed in)");
    cmbSoundDevice_->setEditable(true);
    cmbSoundDevice_->addItem("default");
    for (const CaptureDevice& device : ListCaptureDevices()) {
        // "default" was already added as the first entry, so a listed device of that name would
        // appear twice.
        if (device.name == "default") continue;
        cmbSoundDevice_->addItem(Q(device.name));
        cmbSoundDevice_->setItemData(cmbSoundDevice_->count() - 1, Q(device.description),
                                     Qt::ToolTipRole);
    }
    cmbSoundRate_->setObjectName("cmbSoundRate");
    cmbSoundRate_->setAccessibleName("Sample Rate");
    cmbSoundRate_->setToolTip("Samples a second asked of the sound device");
    for (int rate : kRates) {
        // The rate travels as item data, so Show and SoundRate work with the number and do not
        // depend on the caption.
        cmbSoundRate_->addItem(rate == 0 ? "48000 or the nearest" : QString::number(rate), rate);
    }
    grid->addWidget(new QLabel("Device:", this), 1, 0);
    grid->addWidget(cmbSoundDevice_, 1, 1);
    grid->addWidget(cmbSoundRate_, 1, 2);

    txtRecording_->setObjectName("txtRecording");
    txtRecording_->setAccessibleName("Recording");
    txtRecording_->setToolTip("WAV, W64, RF64, FLAC or AIFF file to play");
    cmdBrowseRecording_->setObjectName("cmdBrowseRecording");
    cmdBrowseRecording_->setAccessibleName("Browse for a recording");
    // Push buttons in a dialog are auto-default, so Enter in a text field could otherwise open the
    // file dialog.
    cmdBrowseRecording_->setAutoDefault(false);
    grid->addWidget(new QLabel("Recording:", this), 2, 0);
    grid->addWidget(txtRecording_, 2, 1);
    grid->addWidget(cmdBrowseRecording_, 2, 2);

    txtChannelMap_->setObjectName("txtChannelMap");
    txtChannelMap_->setAccessibleName("Channel Map");
    txtChannelMap_->setToolTip(
        "Input of channel 1, 2, ... separated by commas; empty: channel 1 from input 1, ...");
    txtChannelMap_->setPlaceholderText("1,2,3,4,5,6,7,8");
    grid->addWidget(new QLabel("Channel map:", this), 3, 0);
    grid->addWidget(txtChannelMap_, 3, 1, 1, 2);

    txtCouplingHz_->setObjectName("txtCouplingHz");
    txtCouplingHz_->setAccessibleName("AC Coupling Corner");
    txtCouplingHz_->setToolTip(
        "The inputs' high-pass corner in Hz, from the interface's manual; empty or 0: DC coupled");
    txtCouplingHz_->setPlaceholderText("none");
    cmbCouplingOrder_->setObjectName("cmbCouplingOrder");
    cmbCouplingOrder_->setAccessibleName("AC Coupling Order");
    cmbCouplingOrder_->setToolTip("The high pass's order: 1 for a coupling capacitor");
    // Orders start at 1 and are added without gaps, so an order's index is the order less one;
    // Show relies on that.
    for (int order = 1; order <= kLargestCouplingOrder; ++order) {
        cmbCouplingOrder_->addItem(QString("order %1").arg(order), order);
    }
    grid->addWidget(new QLabel("AC coupling (Hz):", this), 4, 0);
    grid->addWidget(txtCouplingHz_, 4, 1);
    grid->addWidget(cmbCouplingOrder_, 4, 2);

    // The boxes are enabled before the signals go out, so listeners find the frame already
    // settled. The rate is sent as well because changing the analyzer changes SoundRate(), to 0 or
    // back to a real rate.
    connect(kinds, &QButtonGroup::idClicked, this, [this] {
        ShowEnabledState();
        emit kindChanged();
        emit soundRateChanged(SoundRate());
    });
    // This also fires when code moves the index. While another analyzer is checked it reports 0,
    // whatever the list shows.
    connect(cmbSoundRate_, &QComboBox::currentIndexChanged, this,
            [this] { emit soundRateChanged(SoundRate()); });
    connect(cmdBrowseRecording_, &QPushButton::clicked, this, &AnalyzerChoiceBox::BrowseRecording);
    // Signals sent during this call reach no outside listener, because none can be connected
    // before the constructor ends. An owner therefore has to ask SoundRate() once for the starting
    // rate.
    Show(current);
}

void AnalyzerChoiceBox::Show(const AnalyzerChoice& choice) {
    for (int i = 0; i < 4; ++i) optAnalyzer_[i]->setChecked(kKinds[i] == choice.kind);
    // stream.source holds a device name or a file path depending on the kind, so it goes only into
    // the box that matches; otherwise a path could turn up as a device.
    if (choice.kind == AnalyzerKind::Sound) {
        cmbSoundDevice_->setCurrentText(Q(choice.stream.source));
        const int rate = cmbSoundRate_->findData(choice.stream.rate);
        if (rate >= 0) {
            cmbSoundRate_->setCurrentIndex(rate);
        } else {
            // A stored rate outside the list is added rather than replaced: 22050 becomes a
            // seventh entry at index 6 and is selected, so Choice returns it unchanged.
            cmbSoundRate_->addItem(QString::number(choice.stream.rate), choice.stream.rate);
            cmbSoundRate_->setCurrentIndex(cmbSoundRate_->count() - 1);
        }
    }
    if (choice.kind == AnalyzerKind::Recording) txtRecording_->setText(Q(choice.stream.source));
    txtChannelMap_->setText(Q(ChannelMapText(choice.stream.map)));
    const AcCoupling& coupling = choice.stream.coupling;
    txtCouplingHz_->setText(coupling.Given() ? QString::number(coupling.cornerHz) : QString());
    // The clamp keeps the index inside the list: a stored order of 0 selects index 0, which is
    // order 1.
    cmbCouplingOrder_->setCurrentIndex(std::clamp(coupling.order, 1, kLargestCouplingOrder) - 1);
    ShowEnabledState();
}

// Disabled boxes keep their contents, so the operator can switch to another analyzer and back
// without retyping. Map and coupling apply to both stream kinds.
void AnalyzerChoiceBox::ShowEnabledState() {
    const bool sound = optAnalyzer_[2]->isChecked(), recording = optAnalyzer_[3]->isChecked();
    cmbSoundDevice_->setEnabled(sound);
    cmbSoundRate_->setEnabled(sound);
    txtRecording_->setEnabled(recording);
    cmdBrowseRecording_->setEnabled(recording);
    txtChannelMap_->setEnabled(sound || recording);
    txtCouplingHz_->setEnabled(sound || recording);
    cmbCouplingOrder_->setEnabled(sound || recording);
}

bool AnalyzerChoiceBox::StreamChecked() const {
    return optAnalyzer_[2]->isChecked() || optAnalyzer_[3]->isChecked();
}

void AnalyzerChoiceBox::BrowseRecording() {
    const QString path = QFileDialog::getOpenFileName(
        this, "Recording to Play", txtRecording_->text(),
        "Sound files (*.wav *.w64 *.rf64 *.flac *.aif *.aiff);;All files (*)");
    // A cancelled dialog returns an empty path, and the earlier recording then stays.
    if (!path.isEmpty()) txtRecording_->setText(path);
}

double AnalyzerChoiceBox::SoundRate() const {
    if (!optAnalyzer_[2]->isChecked()) return 0;
    const int rate = cmbSoundRate_->currentData().toInt();
    // The "nearest" entry carries 0, but here 0 already means that no sound device is chosen, so
    // the default of 48000 is given in its place.
    return rate > 0 ? rate : kDefaultSoundRate;
}

// Checks run in the order source, channel map, corner, coupling, and the first failure ends them,
// so the operator gets one reason at a time.
std::optional<AnalyzerChoice> AnalyzerChoiceBox::Choice(std::string& error) const {
    AnalyzerChoice choice;
    for (int i = 0; i < 4; ++i) {
        if (optAnalyzer_[i]->isChecked()) choice.kind = kKinds[i];
    }
    if (choice.kind == AnalyzerKind::Sound) {
        const std::string device = cmbSoundDevice_->currentText().trimmed().toStdString();
        // An emptied device box falls back to the "default" entry, whereas an empty recording is
        // refused below.
        choice.stream.source = device.empty() ? "default" : device;
        // The rate is passed on as stored, so "nearest" stays 0 here, unlike in SoundRate().
        choice.stream.rate = cmbSoundRate_->currentData().toInt();
    } else if (choice.kind == AnalyzerKind::Recording) {
        choice.stream.source = txtRecording_->text().trimmed().toStdString();
        if (choice.stream.source.empty()) {
            error = "Choose the recording to play.";
            return std::nullopt;
        }
    }
    // For the other two kinds, text left in the map and coupling boxes is ignored and cannot cause
    // a refusal.
    if (choice.kind == AnalyzerKind::Sound || choice.kind == AnalyzerKind::Recording) {
        const std::optional<ChannelMap> map =
            ParseChannelMap(txtChannelMap_->text().trimmed().toStdString(), error);
        if (!map) return std::nullopt;
        choice.stream.map = *map;
        const std::string corner = txtCouplingHz_->text().trimmed().toStdString();
        // An empty box counts as 0, no coupling. Text that is not a number is refused here, while
        // a number goes on to CheckedCoupling to be judged together with the order.
        const std::optional<double> hz = corner.empty() ? 0.0 : ParseNumber(corner);
        if (!hz) {
            error = "The coupling's corner must lie from 0 (none) to 1000 Hz.";
            return std::nullopt;
        }
        const std::optional<AcCoupling> coupling =
            CheckedCoupling(*hz, cmbCouplingOrder_->currentData().toInt(), error);
        if (!coupling) return std::nullopt;
        choice.stream.coupling = *coupling;
    }
    return choice;
}

}  // namespace veltrim
