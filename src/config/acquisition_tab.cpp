/*
 * Fills the tab's widgets from the working copy and turns each operator action into a call on one
 * of the analyzer-setup functions. List choices and module clicks arrive as signals; typed text
 * arrives through eventFilter when Enter is pressed or the box is left, and through Commit for
 * text still pending. Entries that can be refused run through Apply, which reports the refusal and
 * restores the stored value. cutoffShown_ and planesShown_ remember the text last displayed, so an
 * unchanged box can be told from an edited one, and applying_ stops focus changes made during an
 * entry from starting another.
 */
#include "config/acquisition_tab.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <exception>
#include <string>

#include "balance/fault_text.h"
#include "config/analyzer_setup.h"

namespace veltrim {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Refilling disturbs the current selection, so callers such as ShowFrequencyList and ShowPlanes
// have to set the shown value afterwards. Passing data and size lets the items be string views
// with no terminating null.
template <typename Items>
void FillList(QComboBox* box, const Items& items) {
    const QSignalBlocker quiet(box);
    box->clear();
    for (const auto& item : items)
        box->addItem(QString::fromUtf8(item.data(), qsizetype(item.size())));
}

// A list-only box cannot show a text outside its list, so a stored value the list lacks is shown
// greyed in the empty box instead.
void ShowInList(QComboBox* box, const QString& text) {
    const QSignalBlocker quiet(box);
    const int position = box->findText(text);
    // findText gives -1 for a missing text, and that index deselects everything, which is what
    // lets the placeholder show.
    box->setCurrentIndex(position);
    // Clearing the placeholder on a match keeps an earlier unlisted value from reappearing when
    // the box is next empty.
    box->setPlaceholderText(position < 0 ? text : QString());
}

// An editable box shows its list entry when the text is one, else the text itself.
void ShowInEditable(QComboBox* box, const QString& text) {
    const QSignalBlocker quiet(box);
    // The index goes first because setting it overwrites the edit text, or empties it at -1.
    box->setCurrentIndex(box->findText(text));
    box->setEditText(text);
}

QComboBox* MakeList(QWidget* parent, const char* name, const char* accessible, bool editable) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setAccessibleName(accessible);
    box->setEditable(editable);
    if (editable) {
        // The operator's typing is taken as typed: neither completed to an entry nor added to
        // the list.
        box->setInsertPolicy(QComboBox::NoInsert);
        // This has to follow setEditable(true), which creates the line edit together with a
        // default completer.
        box->setCompleter(nullptr);
    }
    return box;
}

// Each call appends a row, so rows appear in call order. The label is returned so that the FIFO
// row can hide it along with its box.
QLabel* AddLabelled(QGridLayout* grid, const char* caption, QWidget* box) {
    auto* label = new QLabel(caption, box->parentWidget());
    label->setBuddy(box);
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
    return label;
}

// Return is the main key and Enter the keypad's. Only the press counts, so the release does not
// trigger a second pass.
bool IsEnter(QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Switching to another window or opening a list or menu is not leaving the box.
bool IsLeaving(QEvent* event) {
    if (event->type() != QEvent::FocusOut) return false;
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

}  // namespace

AcquisitionTab::AcquisitionTab(ConfigWorkingCopy& copy, const GlobalValues& g,
                               MessageSink& messages, QWidget* parent)
    : QWidget(parent), copy_(copy), g_(g), messages_(messages) {
    // Build must run first: ShowFromCopy dereferences the widgets it creates.
    Build();
    ShowFromCopy();
}

void AcquisitionTab::Build() {
    auto* moduleFrame = new QGroupBox("Tavrix Input Module", this);
    auto* moduleRow = new QHBoxLayout(moduleFrame);
    auto* modules = new QButtonGroup(this);
    const char* moduleCaptions[] = {"8 Channel", "16 Channel"};
    for (int module = 0; module < 2; ++module) {
        optZB_[module] = new QRadioButton(moduleCaptions[module], moduleFrame);
        optZB_[module]->setObjectName(QString("optZB_%1").arg(module));
        optZB_[module]->setAccessibleName(moduleCaptions[module]);
        modules->addButton(optZB_[module], module);
        moduleRow->addWidget(optZB_[module]);
    }
    // idClicked answers a click but not setChecked, so ShowFromCopy can set the buttons without
    // running OnModuleClicked.
    connect(modules, &QButtonGroup::idClicked, this, &AcquisitionTab::OnModuleClicked);

    auto* setupFrame = new QGroupBox("Analyzer Setup", this);
    auto* setupGrid = new QGridLayout(setupFrame);
    combo2_[0] = MakeList(setupFrame, "combo2_0", "Block Size", false);
    combo2_[1] = MakeList(setupFrame, "combo2_1", "Analysis Freq (Hz)", false);
    combo2_[2] = MakeList(setupFrame, "combo2_2", "Number of Averages", true);
    AddLabelled(setupGrid, "Block Size:", combo2_[0]);
    AddLabelled(setupGrid, "Analysis Freq (Hz):", combo2_[1]);
    AddLabelled(setupGrid, "Number of Averages:", combo2_[2]);
    lblFRange_ = new QLabel(setupFrame);
    lblFRange_->setObjectName("lblFRange");
    lblFRange_->setTextFormat(Qt::PlainText);
    // The note's figures line up under each other only in a fixed-width font.
    lblFRange_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setupGrid->addWidget(lblFRange_, setupGrid->rowCount(), 0, 1, 2);

    auto* miscFrame = new QGroupBox("Miscellaneous", this);
    auto* miscGrid = new QGridLayout(miscFrame);
    combo2_[3] = MakeList(miscFrame, "combo2_3", "FFT Window", false);
    AddLabelled(miscGrid, "FFT Window:", combo2_[3]);
    cmbNPlanes_ = MakeList(miscFrame, "cmbNPlanes", "Number of Balance Planes", true);
    cmbNPlanes_->setToolTip("Number of Balance Planes");
    AddLabelled(miscGrid, "No. Balance Planes:", cmbNPlanes_);
    FIFO_ = new QLineEdit(miscFrame);
    FIFO_->setObjectName("FIFO");
    FIFO_->setAccessibleName("FIFO Storage Size");
    // The driver's buffer size is kept with the project but is not the operator's to change.
    AddLabelled(miscGrid, "FIFO    Storage Size:", FIFO_)->hide();
    FIFO_->hide();

    auto* cutoffFrame = new QGroupBox("Low Frequency Cutoff (Hz)", this);
    auto* cutoffGrid = new QGridLayout(cutoffFrame);
    const char* cutoffCaptions[] = {"Single Integration", "Double Integration"};
    for (int box = 0; box < 2; ++box) {
        txtLowFreq_[box] = new QLineEdit(cutoffFrame);
        txtLowFreq_[box]->setObjectName(QString("txtLowFreq_%1").arg(box));
        txtLowFreq_[box]->setAccessibleName(cutoffCaptions[box]);
        txtLowFreq_[box]->installEventFilter(this);
        AddLabelled(cutoffGrid, cutoffCaptions[box], txtLowFreq_[box]);
    }

    // Only the fixed lists are filled here. The frequency list depends on the module and sound
    // rate, and the plane list on the channel types, so ShowFrequencyList and ShowPlanes refill
    // those.
    FillList(combo2_[0], kBlockSizeItems);
    FillList(combo2_[2], kAveragesItems);
    FillList(combo2_[3], kFftWindowItems);
    // activated reports the operator's choices only; an index set by code does not come back as an
    // entry.
    for (int box = 0; box < 4; ++box) {
        connect(combo2_[box], &QComboBox::activated, this,
                [this, box](int position) { OnListChosen(box, position); });
    }
    // The chosen text is remembered as shown, so leaving the box afterwards does not apply the
    // same choice again as typed text.
    connect(cmbNPlanes_, &QComboBox::activated, this, [this](int position) {
        ChoosePlaneEntry(copy_, position);
        planesShown_ = cmbNPlanes_->itemText(position);
    });
    // An editable combo box is the focus proxy of its line edit, so key and focus events reach the
    // box itself and the filter belongs there.
    combo2_[2]->installEventFilter(this);
    cmbNPlanes_->installEventFilter(this);
    connect(FIFO_, &QLineEdit::textChanged, this,
            [this](const QString& text) { ApplyFifoText(copy_, text.toStdString()); });

    auto* left = new QVBoxLayout;
    leftColumn_ = left;
    left->addWidget(moduleFrame);
    left->addWidget(setupFrame);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(miscFrame);
    right->addWidget(cutoffFrame);
    right->addStretch();
    auto* columns = new QHBoxLayout(this);
    columns->addLayout(left);
    columns->addLayout(right);
}

// Position 1 lies between the module frame at 0 and the setup frame, so it depends on the order in
// which Build fills the left column.
void AcquisitionTab::AddAnalyzerChoice(QWidget* frame) { leftColumn_->insertWidget(1, frame); }

// Typed text that has not been applied is overwritten here, so Commit must come first if it is to
// be kept. This also is not a pure read: ShowPlanes can fill in a plane count of 0 in the copy.
void AcquisitionTab::ShowFromCopy() {
    const AnalyzerConfig& a = copy_.Analyzer;
    {
        // Without the blocker, textChanged would write the displayed text straight back into the
        // copy.
        const QSignalBlocker quiet(FIFO_);
        FIFO_->setText(Q(FifoText(a.FifoSize)));
    }
    // A module code outside the two selects neither button.
    optZB_[0]->group()->setExclusive(false);
    // An exclusive group refuses to uncheck its checked button, so exclusivity is off while both
    // buttons are set.
    for (int module = 0; module < 2; ++module) optZB_[module]->setChecked(a.InputModule == module);
    optZB_[0]->group()->setExclusive(true);

    ShowInList(combo2_[0], Q(PlainNumberText(a.BlockSize)));
    ShowFrequencyList();
    ShowAverages();
    {
        const QSignalBlocker quiet(combo2_[3]);
        // A window code beyond the list leaves the box empty, and the copy keeps that code until
        // an entry is chosen.
        combo2_[3]->setCurrentIndex(
            a.FftWindow >= 0 && a.FftWindow < combo2_[3]->count() ? a.FftWindow : -1);
    }
    cutoffShown_ = {Q(CutoffText(a.LowCutoffSingle)), Q(CutoffText(a.LowCutoffDouble))};
    for (int box = 0; box < 2; ++box) txtLowFreq_[box]->setText(cutoffShown_[box]);
    ShowPlanes();
    ShowNote();
    ShowEnabledState();
}

// The stored frequency is not touched. If the new rate's list lacks it, it appears greyed in the
// box through ShowInList.
void AcquisitionTab::SetSoundRate(double rate) {
    copy_.SoundRate = rate;
    ShowFrequencyList();
}

void AcquisitionTab::ShowFrequencyList() {
    FillList(combo2_[1], AnalysisFrequencyItems(copy_.Analyzer.InputModule, copy_.SoundRate));
    ShowInList(combo2_[1], Q(PlainNumberText(copy_.Analyzer.AnalysisFrequency)));
}

void AcquisitionTab::ShowAverages() {
    ShowInEditable(combo2_[2], Q(PlainNumberText(copy_.Analyzer.Averages)));
}

void AcquisitionTab::ShowPlanes() {
    const PlaneChoices planes = ShowPlaneList(copy_);
    FillList(cmbNPlanes_, planes.entries);
    // The entry's own text is used because findText needs an exact match. With three response
    // channels and a stored count of 5 there is no such entry, so the box shows "5" as plain text.
    planesShown_ = planes.shownIndex >= 0 ? Q(planes.entries[std::size_t(planes.shownIndex)])
                                          : QString::number(planes.shownCount);
    ShowInEditable(cmbNPlanes_, planesShown_);
}

void AcquisitionTab::ShowNote() {
    // The note breaks its lines with CR LF; a label breaks on LF alone.
    lblFRange_->setText(Q(DerivedNote(copy_.Analyzer)).replace("\r\n", "\n"));
}

// The averages box, combo2_[2], is left out of the loop and stays open during acquisition.
void AcquisitionTab::ShowEnabledState() {
    // The running acquisition was set up with these; it would not follow a change.
    const bool acquiring = g_.Acq.AcqOn;
    for (int box : {0, 1, 3}) combo2_[box]->setEnabled(!acquiring);
    for (int module = 0; module < 2; ++module)
        optZB_[module]->setEnabled(InputModuleOpen(copy_, module, acquiring));
}

void AcquisitionTab::Commit() {
    // Comparing texts keeps a finer stored value from being replaced by its one-decimal display
    // when the operator changed nothing.
    for (int box = 0; box < 2; ++box)
        if (txtLowFreq_[box]->text() != cutoffShown_[box]) LeaveCutoff(box);
    ApplyTypedAverages();
    ApplyTypedPlanes();
}

// The exception handler turns a fault into a refusal, so both take the same path of message,
// reshow and focus.
SetupEntry AcquisitionTab::Apply(QWidget* box, const std::function<SetupEntry()>& entry,
                                 const std::function<void()>& reshow) {
    // The message box takes the focus from the entry's box; with applying_ set, eventFilter does
    // not treat that as leaving. The earlier value returns on every way out.
    const QScopedValueRollback guard(applying_, true);
    SetupEntry result;
    try {
        result = entry();
    } catch (const std::exception& fault) {
        result = {false, FaultText(fault), {}};
    }
    if (!result.accepted) {
        messages_.Show(result.message);
        reshow();
        // Focus and selection come after reshow, because replacing the text would drop the
        // selection. The operator can then type over the restored value.
        box->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->selectAll();
        if (auto* list = qobject_cast<QComboBox*>(box); list && list->lineEdit())
            list->lineEdit()->selectAll();
    }
    return result;
}

// The three numeric boxes are applied by their entry's text, while the FFT window is stored as the
// list position itself.
void AcquisitionTab::OnListChosen(int box, int position) {
    QComboBox* list = combo2_[box];
    const std::string text = list->itemText(position).toStdString();
    const SetupEntry entry = Apply(
        list,
        [&]() -> SetupEntry {
            switch (box) {
                case 0:
                    return ApplyBlockSize(copy_, text);
                case 1:
                    return ApplyAnalysisFrequency(copy_, text);
                case 2:
                    return ApplyAverages(copy_, text);
                default:
                    ApplyFftWindow(copy_, position);
                    return {};
            }
        },
        [&] {
            if (box == 1) ShowFrequencyList();
            if (box == 2) ShowAverages();
        });
    if (entry.accepted) ShowNote();
}

void AcquisitionTab::OnModuleClicked(int module) {
    // The copy must change first, since the list and the enabled state are worked out from it.
    // Leaving the eight-channel module with 20000 Hz stored brings the frequency down to 10000.
    const bool frequencyLowered = SelectInputModule(copy_, module);
    ShowFrequencyList();
    // The note follows a frequency the module brought down as it follows every other change.
    if (frequencyLowered) ShowNote();
    ShowEnabledState();
}

void AcquisitionTab::ApplyTypedAverages() {
    const QString typed = combo2_[2]->currentText();
    // Comparing with the stored number means that a count outside the limits, once stored, is not
    // refused merely because the operator passes through the box.
    if (typed == Q(PlainNumberText(copy_.Analyzer.Averages))) return;
    const SetupEntry entry = Apply(
        combo2_[2], [&] { return ApplyAverages(copy_, typed.toStdString()); },
        [this] { ShowAverages(); });
    if (entry.accepted) {
        // The box is rewritten because the stored number can differ from the typing: 12.4 is
        // stored and shown as 12.
        ShowAverages();
        ShowNote();
    }
}

void AcquisitionTab::ApplyTypedPlanes() {
    const QString typed = cmbNPlanes_->currentText();
    if (typed == planesShown_) return;
    const SetupEntry entry = Apply(
        cmbNPlanes_, [&] { return ApplyPlaneText(copy_, typed.toStdString()); },
        [this] { ShowInEditable(cmbNPlanes_, planesShown_); });
    // ShowPlanes also renews planesShown_; without that the next leave would compare against the
    // old text.
    if (entry.accepted) {
        ShowPlanes();
    }
}

// The text is checked at each leave, changed or not, so a limit that has moved with the analysis
// frequency is applied too.
void AcquisitionTab::LeaveCutoff(int box) {
    QLineEdit* edit = txtLowFreq_[box];
    const SetupEntry entry = Apply(
        edit, [&] { return ApplyCutoff(copy_, box, edit->text().toStdString()); },
        [&] { edit->setText(cutoffShown_[box]); });
    if (entry.accepted) {
        // Remembering the accepted text tells Commit that nothing is pending in this box.
        cutoffShown_[box] = Q(entry.shownText);
        edit->setText(cutoffShown_[box]);
    }
}

bool AcquisitionTab::eventFilter(QObject* watched, QEvent* event) {
    // While an entry runs, or an event is being forwarded below, events take their normal course.
    if (applying_) return QWidget::eventFilter(watched, event);
    auto* box = qobject_cast<QWidget*>(watched);
    const bool typedList = box == combo2_[2] || box == cmbNPlanes_;
    const int cutoff = box == txtLowFreq_[0] ? 0 : box == txtLowFreq_[1] ? 1 : -1;
    if (!typedList && cutoff < 0) return QWidget::eventFilter(watched, event);
    const auto applyTyped = [&] {
        if (box == cmbNPlanes_) ApplyTypedPlanes();
        if (box == combo2_[2]) ApplyTypedAverages();
        if (cutoff >= 0) LeaveCutoff(cutoff);
    };
    if (IsEnter(event)) {
        if (cutoff >= 0) {
            // Enter moves on as Tab does, which leaves the box and so checks it.
            focusNextChild();
        } else {
            applyTyped();
        }
        // Swallowing Enter keeps it from travelling up to the dialog, where it could press a
        // default button.
        return true;
    }
    if (IsLeaving(event)) {
        // The box drops its selection as it handles losing the focus, so that comes first: a
        // refused entry must end up selected.
        {
            // sendEvent passes through this filter again; applying_ lets the event reach the box
            // instead of recursing without end.
            const QScopedValueRollback guard(applying_, true);
            QCoreApplication::sendEvent(box, event);
        }
        applyTyped();
        // The box has already had the event, so returning true prevents a second delivery.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace veltrim
