/*
 * Runs the modal configuration dialog around one working copy of the project's configuration, made
 * when the dialog is built. The acquisition and channel tabs edit that copy; the rotor tab takes
 * only its plane and channel counts from it and keeps its own entries in its boxes until Save.
 * Switching tabs and pressing Save first commit pending edits to the copy, so that whoever reads
 * it next sees them. Save takes the analyzer choice, the rotor entries and the configuration in
 * that order, and stops at the first refusal with the dialog still open.
 */
#include "config/frm_config.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "config/acquisition_tab.h"
#include "config/analyzer_choice_box.h"
#include "config/channel_calibration_dialog.h"
#include "config/channel_table_tab.h"
#include "config/rotor_tab.h"
#include "widgets/guarded.h"

namespace veltrim {
namespace {

// These indexes must follow the order of the addTab calls in the constructor: TabChanged and
// SaveClicked compare and set them as plain numbers.
constexpr int kAcquisitionTab = 0;
constexpr int kChannelsTab = 1;
constexpr int kRotorTab = 2;

}  // namespace

// Members are initialised in the order the class declares them, so g_ is already bound when copy_
// is made from it. The tabs are handed copy_ itself and must not outlive the dialog, which owns
// them through SSTab1_.
frmConfig::frmConfig(BalancingJob& job, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      job_(job),
      g_(job.Globals()),
      messages_(job.Messages()),
      copy_(MakeWorkingCopy(g_)),
      SSTab1_(new QTabWidget(this)),
      cmdOK_(new QPushButton("&Save", this)),
      cmdCancel_(new QPushButton("&Cancel", this)) {
    setObjectName("frmConfig");
    setWindowTitle("Balance Configuration");
    setModal(true);
    SSTab1_->setObjectName("SSTab1");
    acquisition_ = new AcquisitionTab(copy_, g_, messages_, SSTab1_);
    channels_ = new ChannelTableTab(copy_, messages_, SSTab1_);
    // The analyzer now in use decides until OfferAnalyzers adds its frame; from then on the
    // frame's choice does.
    const AnalyzerKind kind = job.AnalyzerInUse();
    channels_->AcceptAnyFullScale(kind == AnalyzerKind::Sound || kind == AnalyzerKind::Recording);
    SSTab1_->addTab(acquisition_, "Acquisition");
    SSTab1_->addTab(channels_, "Input Channels");
    channels_->OfferSetFromSignal([this] { return job_.SetTriggerFromSignal(copy_); });
    // When the project's rotor data file was refused, the tab is built read-only. SaveClicked
    // tests the same condition before it stores rotor data.
    rotor_ = new RotorTab(copy_, g_, !job.Files().RotorDataRefused(), SSTab1_);
    SSTab1_->addTab(rotor_, "Rotor");

    cmdOK_->setObjectName("cmdOK");
    cmdCancel_->setObjectName("cmdCancel");
    // Push buttons in a QDialog are auto-default, so without this Enter in an edit box could press
    // Save or Cancel.
    cmdOK_->setAutoDefault(false);
    cmdCancel_->setAutoDefault(false);
    connect(cmdOK_, &QPushButton::clicked, this, &frmConfig::SaveClicked);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmConfig::reject);

    auto* menuBar = new QMenuBar(this);
    // Must come before the TabChanged call at the end, which uses mnuEdit_ and mnuPasteChannel_
    // without a null check.
    BuildEditMenu(menuBar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(SSTab1_);
    layout->addLayout(buttons);
    // Holds the dialog at its size hint: the operator cannot resize it, and it adapts when its
    // contents grow or shrink.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(SSTab1_, &QTabWidget::currentChanged, this, &frmConfig::TabChanged);
    // The plane list offers one plane per response channel.
    connect(channels_, &ChannelTableTab::channelTypesChanged, acquisition_,
            &AcquisitionTab::ShowFromCopy);
    connect(channels_, &ChannelTableTab::calibrationAsked, this, &frmConfig::CalibrateChannel);
    // A start tab other than the channel table opens Acquisition.
    SSTab1_->setCurrentIndex(g_.ConfigStartTab == kChannelsTab ? kChannelsTab : kAcquisitionTab);
    // Setting the index that is already current emits no signal, and the first tab added is
    // current already, so the menu and tab state is set up here by hand.
    TabChanged(SSTab1_->currentIndex());
}

// The holder must really be a QMenuBar, as the cast is unchecked. Needs channels_ to exist, since
// the actions and the paste signal are tied to it.
void frmConfig::BuildEditMenu(QWidget* menuHolder) {
    auto* bar = static_cast<QMenuBar*>(menuHolder);
    QMenu* edit = bar->addMenu("Edit..");
    edit->setObjectName("mnuEdit");
    mnuEdit_ = edit->menuAction();
    struct Item {
        const char* name;
        const char* caption;
        const char* keys;
        void (ChannelTableTab::*action)();
    };
    const Item items[] = {
        {"mnuSetDefaults", "Set Defaults", "", &ChannelTableTab::SetDefaults},
        {"mnuCopyChannel", "Copy Channel", "Ctrl+C", &ChannelTableTab::CopyChannel},
        {"mnuPasteChannel", "Paste Channel", "Ctrl+V", &ChannelTableTab::PasteChannel},
        {"mnuFillDown", "Fill Down", "Ctrl+D", &ChannelTableTab::FillDown},
        {"mnuFillUp", "Fill Up", "Ctrl+U", &ChannelTableTab::FillUp},
    };
    for (const Item& item : items) {
        QAction* action = edit->addAction(item.caption);
        action->setObjectName(item.name);
        if (*item.keys) action->setShortcut(QKeySequence(item.keys));
        // The dialog's own shortcuts, not the main window's behind it.
        action->setShortcutContext(Qt::WindowShortcut);
        // Adding the action to the dialog as well ties its shortcut to this window, not just to
        // the menu.
        addAction(action);
        // The method pointer is copied into the lambda because `items` is gone once this function
        // returns.
        connect(action, &QAction::triggered, this, [this, method = item.action] {
            Guarded(messages_, [this, method] { (channels_->*method)(); });
        });
        // Paste is remembered apart from the others: it follows what the table reports, not just
        // which tab is shown.
        if (item.action == &ChannelTableTab::PasteChannel) mnuPasteChannel_ = action;
    }
    mnuPasteChannel_->setEnabled(false);
    connect(channels_, &ChannelTableTab::pasteAvailableChanged, mnuPasteChannel_,
            &QAction::setEnabled);
}

// The Edit.. menu belongs to the channel table; the analyzer setup shows the plane list and note
// of the channels as they now are.
void frmConfig::TabChanged(int index) {
    const bool channels = index == kChannelsTab;
    mnuEdit_->setEnabled(channels);
    // A disabled action's shortcut is dead too, so Ctrl+D or Ctrl+U cannot change the channel
    // table while another tab is in front.
    for (QAction* action : mnuEdit_->menu()->actions()) action->setEnabled(channels);
    // The loop may just have enabled Paste with the rest; it stays off until the table emits
    // pasteAvailableChanged.
    mnuPasteChannel_->setEnabled(false);
    if (channels) {
        channels_->WithdrawPaste();
        acquisition_->Commit();
    } else {
        // Ends a cell edit before the other tabs read the copy, or they would show the channels as
        // they were before it.
        channels_->CommitCell();
        if (index == kRotorTab) {
            // The plane count chosen on Acquisition has to be in the copy before ShowCounts reads
            // it.
            acquisition_->Commit();
            rotor_->ShowCounts();
        } else {
            acquisition_->ShowFromCopy();
        }
    }
}

// Optional: without this call analyzers_ stays null, Save skips the analyzer step and
// ChosenAnalyzer stays empty. The signals report later changes only, so the present kind and sound
// rate are passed on by hand as well.
void frmConfig::OfferAnalyzers(const AnalyzerChoice& current) {
    analyzers_ = new AnalyzerChoiceBox(current, acquisition_);
    acquisition_->AddAnalyzerChoice(analyzers_);
    connect(analyzers_, &AnalyzerChoiceBox::kindChanged, this,
            [this] { channels_->AcceptAnyFullScale(analyzers_->StreamChecked()); });
    channels_->AcceptAnyFullScale(analyzers_->StreamChecked());
    acquisition_->SetSoundRate(analyzers_->SoundRate());
    connect(analyzers_, &AnalyzerChoiceBox::soundRateChanged, acquisition_,
            &AcquisitionTab::SetSoundRate);
}

// Measured through the analyzer in use, whatever the Analyzer frame now says: the blocks come
// from it.
void frmConfig::CalibrateChannel(int ch) {
    const AnalyzerKind kind = job_.AnalyzerInUse();
    const bool stream = kind == AnalyzerKind::Sound || kind == AnalyzerKind::Recording;
    ChannelCalibrationDialog dialog(job_, copy_, ch, stream, this);
    // A cancelled calibration, or one accepted without a result, leaves the channel table as it
    // was.
    if (dialog.exec() != QDialog::Accepted || !dialog.Chosen()) return;
    const ChannelCalibrationDialog::Outcome outcome = *dialog.Chosen();
    channels_->StoreMeasured(
        ch, outcome.target == CalibrationTarget::FullScale ? kColFsv : kColSensitivity,
        outcome.value);
}

void frmConfig::SaveClicked() {
    // Takes the focus from a box still being edited, which ends its edit before the commits below.
    cmdOK_->setFocus();
    channels_->CommitCell();
    acquisition_->Commit();
    if (analyzers_) {
        std::string error;
        chosenAnalyzer_ = analyzers_->Choice(error);
        if (!chosenAnalyzer_) {
            messages_.Show(error);
            return;
        }
    }
    // The rotor data are read for the planes and channels this Save settles on, and refused
    // before anything is saved.
    rotor_->ShowCounts();
    const RotorEntriesRead rotor = rotor_->Read();
    if (!rotor.accepted) {
        // The tab is brought up before the message, so the box that Focus then selects is in view.
        SSTab1_->setCurrentIndex(kRotorTab);
        messages_.Show(rotor.message);
        rotor_->Focus(rotor.field);
        return;
    }
    // The rotor entries have passed by now but are not yet stored; a refusal here leaves them in
    // their boxes with the dialog open.
    const ConfigSaveResult result = job_.SaveConfiguration(copy_);
    if (!result.saved) {
        messages_.Show(result.message);
        return;
    }
    // Skipped while the rotor data file stands refused: the tab was read-only, so its boxes hold
    // nothing the operator decided.
    if (!job_.Files().RotorDataRefused()) job_.SetRotorData(rotor.rotor, rotor.parties);
    accept();
}

void frmConfig::reject() {
    job_.CancelConfiguration();
    QDialog::reject();
}

}  // namespace veltrim
