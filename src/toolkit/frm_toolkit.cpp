// The toolkit dialog's frame: selectors, tabs, the input-box pattern and loading.

#include "toolkit/frm_toolkit.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <exception>

#include "toolkit/calc_step.h"
#include "toolkit/unbalance_tolerance.h"

namespace veltrim {
namespace {

struct TabInfo {
    const char* caption;
    const char* focusBox;  // nullptr while the tab has no boxes yet
    int helpTopic;
};

constexpr TabInfo kTabs[] = {
    {"Trial  Wt Calc", "TW_txtRadius", 9},    {"Split Weights", nullptr, 10},
    {"Resolving Wts", nullptr, 11},           {"Chrd-Ang-Arc", nullptr, 12},
    {"Runout Subtract", "RS_txtUncompA", 13}, {"Cntrfgl Force", "CF_txtWeight", 14},
    {"Unbalance Tol.", "UT_txtRotorRPM", 15}, {"Stock Wts.", nullptr, 16},
    {"Drill Bit Wt.", nullptr, 17},           {"Arc Weight", nullptr, 18},
};

QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

template <std::size_t N>
void Fill(QComboBox* selector, const std::array<std::string_view, N>& table) {
    // Filling is not the operator's choice: the stored setting must survive it.
    const QSignalBlocker quiet(selector);
    selector->clear();
    for (std::string_view entry : table) selector->addItem(Q(entry));
}

}  // namespace

frmToolkit::frmToolkit(ToolkitSettings& settings, QWidget* owner)
    : QDialog(nullptr), settings_(settings), owner_(owner) {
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

    showMessage = [this](const std::string& text, const std::string& title) {
        QString shown = Q(text);
        shown.replace("\r\n", "\n");
        QMessageBox box(QMessageBox::Warning, Q(title), shown, QMessageBox::Ok, this);
        box.exec();
    };

    BuildFrame();
    Load();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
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

void frmToolkit::BuildFrame() {
    auto* top = new QHBoxLayout;
    auto framed = [&](const char* caption, QComboBox* selector) {
        auto* frame = new QGroupBox(caption, this);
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
    QWidget* pages[10] = {};
    pages[0] = BuildTrialWeightTab();
    pages[4] = BuildRunoutTab();
    pages[5] = BuildForceTab();
    pages[6] = BuildToleranceTab();
    for (int tab = 0; tab < 10; ++tab) {
        SSTab1->addTab(pages[tab] ? pages[tab] : BuildPlaceholderTab(), kTabs[tab].caption);
    }
    connect(SSTab1, &QTabWidget::currentChanged, this, &frmToolkit::ShowTab);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(SSTab1);
}

QLineEdit* frmToolkit::MakeBox(const char* name) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    const ToolkitBox* box = FindToolkitBox(name);
    if (box) edit->setToolTip(Q(box->prompt));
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
    SetMaterialDensity(settings_, materialDensity);
    SelectStoredUnits();
    RelabelUnits();
    // Fixed once: the runout phases are always in degrees.
    SetLabel("RS_lblUncomp", std::string(kToolkitDegreeSign));
    SetLabel("RS_lblSlowRoll", std::string(kToolkitDegreeSign));
    SetDefaultInputs();
    isLoading = false;
    CalcTrialWeight();
    CalcRunout();
    CalcUnbalanceTolerance();
    SetLabel("UT_lblBGrades", BalanceGradeExampleText(settings_));
    CalcForce();
    ShowTab(SSTab1->currentIndex());
}

void frmToolkit::FillSelectors() {
    Fill(cmbForceEU, ForceUnits);
    Fill(cmbMaterial, Materials);
    Fill(cmbWtEU, WeightUnits);
    Fill(cmbLenEU, LengthUnits);
    Fill(cmbBalGrade, BalanceGrades);
}

void frmToolkit::SelectStoredUnits() {
    // A handler below stores its index into settings_, so read all of them first.
    const ToolkitSettings stored = settings_;
    cmbForceEU->setCurrentIndex(stored.ForceEU);
    cmbMaterial->setCurrentIndex(stored.MaterialIndex);
    cmbWtEU->setCurrentIndex(stored.WeightEU);
    cmbLenEU->setCurrentIndex(stored.LengthEU);
    cmbBalGrade->setCurrentIndex(stored.BalanceGrade);
}

void frmToolkit::SetDefaultInputs() {
    for (auto& [object, input] : boxes_) {
        if (input.box) input.edit->setText(Q(DefaultText(*input.box)));
    }
}

void frmToolkit::OnSelectorChanged(QComboBox* selector, int index) {
    if (index < 0) return;  // emptied while filling
    if (selector == cmbForceEU) settings_.ForceEU = index;
    if (selector == cmbMaterial) settings_.MaterialIndex = index;
    if (selector == cmbWtEU) settings_.WeightEU = index;
    if (selector == cmbLenEU) settings_.LengthEU = index;
    if (selector == cmbBalGrade) settings_.BalanceGrade = index;
    if (isLoading) return;
    if (selector == cmbForceEU) {
        RelabelUnits();
        CalcForce();
    } else if (selector == cmbLenEU || selector == cmbWtEU) {
        RelabelUnits();
        CalcTrialWeight();
        CalcUnbalanceTolerance();
        CalcForce();
    } else if (selector == cmbMaterial) {
        SetMaterialDensity(settings_, materialDensity);
    } else if (selector == cmbBalGrade) {
        SetLabel("UT_lblBGrades", BalanceGradeExampleText(settings_));
        CalcUnbalanceTolerance();
    }
}

void frmToolkit::ShowTab(int index) {
    if (index < 0 || index >= 10) return;
    frameWeight_->setVisible(true);
    frameLength_->setVisible(true);
    if (const char* name = kTabs[index].focusBox) {
        if (auto* box = findChild<QLineEdit*>(name)) box->setFocus(Qt::OtherFocusReason);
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
    const InputBox& input = boxes_.at(edit);
    try {
        const InputCheck check = CheckInput(edit->text().toStdString(), input.box->rule);
        if (!check.accepted) {
            showMessage(check.message, check.title);
            edit->setText(Q(savedText));
            edit->setFocus(Qt::OtherFocusReason);
            edit->selectAll();
        } else {
            edit->setText(Q(check.newText));
            RunCalculators(input.box->tab);
        }
    } catch (const std::exception& error) {
        showMessage("0\r\n" + std::string(error.what()), "Error");
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    }
    leaving_ = false;
}

bool frmToolkit::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        SSTab1->setCurrentIndex(0);
        if (auto* box = findChild<QLineEdit*>("TW_txtRadius")) box->setFocus(Qt::OtherFocusReason);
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
