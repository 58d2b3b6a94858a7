// The toolkit dialog's frame: selectors, tabs, the input-box pattern and loading.

#include "toolkit/frm_toolkit.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <exception>

#include "toolkit/calc_step.h"
#include "toolkit/chord_angle_arc.h"
#include "toolkit/frm_toolkit_widgets.h"
#include "toolkit/resultant_vector_tab.h"
#include "toolkit/unbalance_tolerance.h"

namespace veltrim {
namespace {

struct TabInfo {
    const char* caption;
    const char* focusBox;  // nullptr on the vector list's tab, whose first weight box it is
    int helpTopic;
};

constexpr TabInfo kTabs[] = {
    {"Trial  Wt Calc", "TW_txtRadius", 9},    {"Split Weights", "SW_txtWeight1", 10},
    {"Resolving Wts", nullptr, 11},           {"Chrd-Ang-Arc", "CAA_txtRadius", 12},
    {"Runout Subtract", "RS_txtUncompA", 13}, {"Cntrfgl Force", "CF_txtWeight", 14},
    {"Unbalance Tol.", "UT_txtRotorRPM", 15}, {"Stock Wts.", "FRS_txtWD1", 16},
    {"Drill Bit Wt.", "DB_txtDIA1", 17},      {"Arc Weight", "EWA_txtLength", 18},
};

}  // namespace

frmToolkit::frmToolkit(ToolkitSettings& settings, MessageSink& messages, QWidget* owner)
    : QDialog(nullptr), settings_(settings), messages_(messages), owner_(owner) {
    setObjectName("frmToolkit");
    setWindowTitle("Balance Toolkit");
    // A stand-alone tool window: the operator keeps it open beside the main window.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    BuildFrame();
    Load();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &frmToolkit::NoteFocusWindow);
}

// Remembers whether the window that took the focus from the dialog is one of its own, such as
// the box refusing an entry: coming back from that is no return of the operator.
void frmToolkit::NoteFocusWindow(QWindow* window) {
    if (!window || window == windowHandle()) return;
    leftForOwnWindow_ = false;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() != window) continue;
        for (QObject* owner = widget->parent(); owner; owner = owner->parent()) {
            if (owner == this) leftForOwnWindow_ = true;
        }
    }
}

QComboBox* frmToolkit::MakeSelector(const char* name, const QString& prompt) {
    auto* selector = new QComboBox(this);
    selector->setObjectName(name);
    selector->setEditable(false);
    selector->setToolTip(prompt);
    connect(selector, &QComboBox::currentIndexChanged, this,
            [this, selector](int index) { OnSelectorChanged(selector, index); });
    return selector;
}

QComboBox* frmToolkit::MakeRotorWeightSelector(const char* name) {
    QComboBox* selector = MakeSelector(name, "Select either LBS or kg");
    selector->setAccessibleName("Rotor Weight Unit");  // else it answers with the unit it shows
    selector->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);  // as wide as its units
    return selector;
}

void frmToolkit::BuildFrame() {
    auto* top = new QHBoxLayout;
    auto framed = [&](const char* caption, QComboBox* selector) {
        auto* frame = new QGroupBox(caption, this);
        selector->setAccessibleName(caption);  // else it answers with the unit it shows
        auto* inner = new QVBoxLayout(frame);
        inner->addWidget(selector);
        top->addWidget(frame);
        return frame;
    };
    cmbForceEU = MakeSelector("cmbForceEU", "Select either LBf or Newton");
    cmbMaterial = MakeSelector("cmbMaterial", "Select the Material");
    cmbWtEU = MakeSelector("cmbWtEU", "Select either OZ or GR");
    cmbLenEU = MakeSelector("cmbLenEU", "Select either IN or CM");
    frameForce_ = framed("Force EU", cmbForceEU);
    frameMaterial_ = framed("Material", cmbMaterial);
    frameWeight_ = framed("Weight EU", cmbWtEU);
    frameLength_ = framed("Length EU", cmbLenEU);
    top->addStretch();

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName("SSTab1");
    // Every tab caption stays in sight: the dialog grows to fit them rather than scroll.
    SSTab1->setUsesScrollButtons(false);
    QWidget* pages[10] = {BuildTrialWeightTab(), BuildSplitTab(),  BuildResultantTab(),
                          BuildChordTab(),       BuildRunoutTab(), BuildForceTab(),
                          BuildToleranceTab(),   BuildStockTab(),  BuildDrillTab(),
                          BuildArcWeightTab()};
    for (int tab = 0; tab < 10; ++tab) SSTab1->addTab(pages[tab], kTabs[tab].caption);
    connect(SSTab1, &QTabWidget::currentChanged, this, &frmToolkit::ShowTab);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(SSTab1);
}

QLineEdit* frmToolkit::MakeBox(const char* name) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setFixedWidth(90);
    const ToolkitBox* box = FindToolkitBox(name);
    if (box) SetPrompt(edit, Q(box->prompt));
    edit->installEventFilter(this);
    boxes_[edit] = {edit, box};
    return edit;
}

QLabel* frmToolkit::MakeLabel(const char* name, const QString& caption) {
    auto* label = new QLabel(caption, this);
    label->setObjectName(name);
    return label;
}

void frmToolkit::Load() {
    isLoading = true;
    FillSelectors();
    SetDrillDefaults(settings_, drill_);
    SelectStoredUnits();
    RelabelUnits();
    SetDefaultInputs();
    isLoading = false;
    RunCalculators({"CalcTrialWeight", "CalcSplitSpread", "CalcSplitUpperLower"});
    resultantTab_->Prepare();
    RunCalculator("CalcChordAngleArc");
    // Fixed once: the runout phases are always in degrees.
    SetLabel("RS_lblUncomp", std::string(kToolkitDegreeSign));
    SetLabel("RS_lblSlowRoll", std::string(kToolkitDegreeSign));
    RunCalculator("CalcRunout");
    RunCalculators({"CalcStockWeight", "CalcStockLength", "CalcDrillDepth", "CalcDrillWeight",
                    "CalcUnbalanceTolerance"});
    SetLabel("UT_lblBGrades", BalanceGradeExampleText(settings_));
    RunCalculators({"CalcForce", "CalcArcEffect", "CalcArcDesired"});
    ShowTab(SSTab1->currentIndex());
}

void frmToolkit::FillSelectors() {
    Fill(cmbForceEU, ForceUnits);
    Fill(cmbMaterial, Materials);
    Fill(cmbWtEU, WeightUnits);
    Fill(cmbLenEU, LengthUnits);
    Fill(cmbStockType, StockTypes);
    Fill(cmbBalGrade, BalanceGrades);
    for (QComboBox* selector : rotorWeightEU_) Fill(selector, RotorWeightUnits);
    Fill(CAA_cboGiven, std::array<std::string_view, 3>{"Angle", "Chord", "Arc"});
    Fill(CAA_cboFind, GivenStyle("Angle", settings_).findEntries);
}

void frmToolkit::SelectStoredUnits() {
    // A handler below stores its index into settings_, so read all of them first.
    const ToolkitSettings stored = settings_;
    cmbForceEU->setCurrentIndex(stored.ForceEU);
    cmbMaterial->setCurrentIndex(stored.MaterialIndex);
    cmbWtEU->setCurrentIndex(stored.WeightEU);
    cmbLenEU->setCurrentIndex(stored.LengthEU);
    // Only the index is stored while loading: the stock tab keeps its flat layout.
    cmbStockType->setCurrentIndex(stored.StockType);
    cmbBalGrade->setCurrentIndex(stored.BalanceGrade);
    for (QComboBox* selector : rotorWeightEU_) selector->setCurrentIndex(stored.RotorWeightEU);
    CAA_cboGiven->setCurrentIndex(0);
    CAA_cboFind->setCurrentIndex(0);
}

void frmToolkit::SetDefaultInputs() {
    for (auto& [object, input] : boxes_)
        if (input.box) input.edit->setText(Q(DefaultText(*input.box, settings_)));
}

void frmToolkit::OnSelectorChanged(QComboBox* selector, int index) {
    if (index < 0) return;  // emptied while filling
    if (selector == cmbForceEU) settings_.ForceEU = index;
    if (selector == cmbMaterial) settings_.MaterialIndex = index;
    if (selector == cmbWtEU) settings_.WeightEU = index;
    if (selector == cmbLenEU) settings_.LengthEU = index;
    if (selector == cmbStockType) settings_.StockType = index;
    if (selector == cmbBalGrade) settings_.BalanceGrade = index;
    for (QComboBox* rotorWeight : rotorWeightEU_) {
        if (selector != rotorWeight) continue;
        settings_.RotorWeightEU = index;
        for (QComboBox* other : rotorWeightEU_) {
            const QSignalBlocker quiet(other);
            other->setCurrentIndex(index);
        }
    }
    if (isLoading) return;
    // What the choice changes besides the results comes first, except on the chord tab.
    if (selector == cmbForceEU || selector == cmbLenEU || selector == cmbWtEU) {
        RelabelUnits();
    } else if (selector == cmbStockType) {
        ApplyStockLayout();
        RelabelUnits();
    } else if (selector == cmbBalGrade) {
        SetLabel("UT_lblBGrades", BalanceGradeExampleText(settings_));
    } else if (selector == CAA_cboGiven) {
        ShowGivenQuantity();
    }
    RunCalculators(CalculatorsRerunBy(selector->objectName().toStdString()));
    if (selector == CAA_cboGiven || selector == CAA_cboFind) RelabelUnits();
}

void frmToolkit::ShowTab(int index) {
    if (index < 0 || index >= 10) return;
    frameWeight_->setVisible(true);
    frameLength_->setVisible(true);
    if (const char* name = kTabs[index].focusBox) {
        if (auto* box = findChild<QLineEdit*>(name)) box->setFocus(Qt::OtherFocusReason);
    } else {
        resultantTab_->WeightBox(1)->setFocus(Qt::OtherFocusReason);
    }
    frameMaterial_->setVisible(index == 7 || index == 8);
    frameForce_->setVisible(index == 5);
    SSTab1->setProperty("helpTopic", kTabs[index].helpTopic);
}

bool frmToolkit::eventFilter(QObject* watched, QEvent* event) {
    auto found = boxes_.find(watched);
    if (found == boxes_.end()) return QDialog::eventFilter(watched, event);
    QLineEdit* edit = found->second.edit;
    switch (event->type()) {
        case QEvent::FocusIn:
            savedText = edit->text().toStdString();
            edit->selectAll();
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                focusNextChild();
                return true;
            }
            break;
        }
        case QEvent::FocusOut: {
            if (forwardingFocusOut_) break;
            // Switching to another window or opening a menu is not leaving the box.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
            // The box drops its selection when it handles the focus loss itself, so that comes
            // first; a refused text must end up selected.
            forwardingFocusOut_ = true;
            QCoreApplication::sendEvent(edit, event);
            forwardingFocusOut_ = false;
            LeaveBox(edit);
            return true;
        }
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}

void frmToolkit::LeaveBox(QLineEdit* edit) {
    // The message box and the focus moved back would leave the box again while it is handled.
    if (leaving_) return;
    leaving_ = true;
    const ToolkitBox& box = *boxes_.at(edit).box;
    try {
        const InputCheck check = CheckToolkitBox(box, edit->text().toStdString(), CurrentTexts());
        if (!check.accepted) {
            messages_.Show(check.message, check.title, MessageIcon::Exclamation);
            edit->setText(Q(savedText));
            edit->setFocus(Qt::OtherFocusReason);
            edit->selectAll();
        } else {
            edit->setText(Q(check.newText));
            if (float* drillValue = DrillStateField(drill_, box.name))
                *drillValue = check.fieldValue;
            RunCalculators(CalculatorsRerunBy(box.name));
        }
    } catch (const std::exception& error) {
        messages_.Show("0\r\n" + std::string(error.what()), "Error", MessageIcon::Exclamation);
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    }
    leaving_ = false;
}

void frmToolkit::RunCalculator(std::string_view name) {
    const CalculatorEntry& calculator = *FindCalculator(name);
    // The drill state holds its values from the start; every other calculator reads boxes that
    // are still being filled while the dialog loads.
    if (isLoading && !calculator.readsDrillState) return;
    // The vector list's page holds its rows and draws them, so it runs its calculator itself.
    if (calculator.readsVectorList) {
        resultantTab_->CalcResultant();
        return;
    }
    const CalculatorResult result = calculator.run({CurrentTexts(), settings_, drill_, {}});
    if (!result.message.empty()) {
        messages_.Show(result.message, result.title, result.icon);
        if (!result.focusBox.empty()) FocusAndSelect(result.focusBox);
    }
    for (const ResultLabel& label : result.labels) {
        SetLabel(label.name, label.text);
        if (label.colour)
            findChild<QLabel*>(Q(label.name))->setStyleSheet(ColourStyle(*label.colour));
    }
}

void frmToolkit::RunCalculators(const std::vector<std::string>& names) {
    for (const std::string& name : names) RunCalculator(name);
}

ToolkitTexts frmToolkit::CurrentTexts() const {
    ToolkitTexts texts;
    for (const auto& [object, input] : boxes_)
        if (input.box) texts[input.box->name] = input.edit->text().toStdString();
    texts["CAA_cboGiven"] = CAA_cboGiven->currentText().toStdString();
    texts["CAA_cboFind"] = CAA_cboFind->currentText().toStdString();
    return texts;
}

void frmToolkit::FocusAndSelect(const std::string& boxName) {
    if (auto* box = findChild<QLineEdit*>(Q(boxName))) {
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
    }
}

void frmToolkit::SetLabel(const std::string& name, const std::string& text) {
    // Results break their lines with CR LF or a lone CR; a label breaks on LF.
    QString shown = Q(text);
    shown.replace("\r\n", "\n").replace('\r', '\n');
    if (auto* label = findChild<QLabel*>(Q(name))) label->setText(shown);
}

bool frmToolkit::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        if (!leftForOwnWindow_) {
            SSTab1->setCurrentIndex(0);
            if (auto* box = findChild<QLineEdit*>("TW_txtRadius"))
                box->setFocus(Qt::OtherFocusReason);
        }
        leftForOwnWindow_ = false;
    }
    return QDialog::event(event);
}

void frmToolkit::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!shownOnce_ && owner_) {
        shownOnce_ = true;
        const QRect ownerFrame = owner_->frameGeometry();
        move(ownerFrame.center() -
             QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
}

}  // namespace veltrim
