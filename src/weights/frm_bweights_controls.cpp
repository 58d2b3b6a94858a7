// The controls of a balance weights window and what each of them calls.

#include <QButtonGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "weights/frm_bweights.h"
#include "widgets/balance_dial.h"
#include "widgets/drawn_pictures.h"
#include "widgets/grid_cell_editor.h"
#include "widgets/guarded.h"
#include "widgets/twips.h"

namespace veltrim {
namespace {

const QColor kDarkBlue(0, 0, 128);

// Enter in a location box moves on like Tab; leaving the box checks the entry.
class LocationBoxKeys : public QObject {
  public:
    // The filter makes the box its parent, so Qt deletes it together with the box and the caller
    // need not keep the pointer. The box therefore outlives every use of box_ in the filter.
    LocationBoxKeys(QLineEdit* box, std::function<void()> leave)
        : QObject(box), box_(box), leave_(std::move(leave)) {
        box->installEventFilter(this);
    }
    // Only Enter is swallowed, by returning true. Everything else, the focus loss included, goes
    // on to the box, so its normal editing and repainting still happen.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                leave_();  // checked here too, in case the focus has nowhere to go
                // The made-up Tab passes through this same filter, is not Enter, and so reaches
                // the box, where Qt moves the focus on. If the focus does move, the FocusOut below
                // calls leave_ a second time for the same text, so the check must bear being run
                // twice in a row.
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QCoreApplication::sendEvent(box_, &tab);
                return true;
            }
        }
        // Focus is also lost when another window becomes active, not just when the operator moves
        // to another control, so the entry is checked then too.
        if (event->type() == QEvent::FocusOut) leave_();
        return false;
    }

  private:
    QLineEdit* box_;
    std::function<void()> leave_;
};

// The operator coming to the grid (by mouse, Tab or a shortcut) puts the step cursor on the
// plane's trial weights; the focus the program moves itself, as a window opens or an edit ends,
// leaves the step where it is.
class FocusWatch : public QObject {
  public:
    FocusWatch(QWidget* watched, std::function<void()> focused)
        : QObject(watched), focused_(std::move(focused)) {
        watched->installEventFilter(this);
    }
    // The event is never consumed: the grid takes the focus as usual, whether or not the callback
    // ran.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::FocusIn) return false;
        // A plain setFocus() call carries Qt::OtherFocusReason and a return to the program's
        // window Qt::ActiveWindowFocusReason. Both land in the default branch and leave the step
        // alone. Code that should count as the operator coming here has to pass one of the four
        // listed reasons.
        switch (static_cast<QFocusEvent*>(event)->reason()) {
            case Qt::MouseFocusReason:
            case Qt::TabFocusReason:
            case Qt::BacktabFocusReason:
            case Qt::ShortcutFocusReason:
                focused_();
                break;
            default:
                break;
        }
        return false;
    }

  private:
    std::function<void()> focused_;
};

QRadioButton* Option(const char* name, const char* caption, QWidget* parent) {
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(name);
    return option;
}

}  // namespace

// Creates each control under its parent first and arranges them all in layouts at the end. The
// control pointers in the class have no value until this has run, so it must come before anything
// that fills or shows them, and just once per window. The button handlers hang on clicked and
// idClicked, which Qt does not emit for setChecked(), so setting an option from the job's data
// does not call its handler. Button and cell handlers go through Guarded with the job's messages.
void frmBWeights::BuildControls() {
    resize(Pixels(4875), Pixels(5715));

    Frame2_ = new QGroupBox("Balance Planes", this);
    Frame2_->setObjectName("Frame2");
    auto* planeRow = new QHBoxLayout;
    planeRow->setSpacing(2);
    for (int k = 0; k < kMaxPlanes; ++k) {
        auto* button = new QToolButton(Frame2_);
        button->setObjectName(QString("cmdPlane_%1").arg(k));
        button->setFixedSize(24, 22);
        // k is captured by value, so each button keeps its own index after the loop has ended.
        // That index counts from 0 and is handed to PlaneClicked as it is, while plane_ starts out
        // at 1.
        connect(button, &QToolButton::clicked, this,
                [this, k] { Guarded(job_.Messages(), [this, k] { PlaneClicked(k); }); });
        cmdPlane_[std::size_t(k)] = button;
        planeRow->addWidget(button);
    }
    planeRow->addStretch();

    auto* locationGroup = new QButtonGroup(this);
    optBalLoc_ = {Option("optBalLoc_0", "Any Loc.", Frame2_),
                  Option("optBalLoc_1", "Fixed Loc.", Frame2_)};
    const char* boxCaptions[] = {"Start Angle:", "No. of Loc's:"};
    auto* locations = new QGridLayout;
    // One index serves a whole row: 0 is "Any Loc." with the start angle, 1 is "Fixed Loc." with
    // the number of locations. The same number is the button's id in the group, so
    // LocationModeClicked receives 0 or 1, and CheckLocationBox gets the row of its box.
    for (int i = 0; i < 2; ++i) {
        locationGroup->addButton(optBalLoc_[std::size_t(i)], i);
        auto* label = new QLabel(boxCaptions[i], Frame2_);
        label->setObjectName(QString("lblBAngle_%1").arg(i));
        auto* box = new QLineEdit(Frame2_);
        box->setObjectName(QString("txtBAngle_%1").arg(i));
        box->setAlignment(Qt::AlignRight);
        box->setMaximumWidth(Pixels(700));
        // Drops the colon, so "Start Angle:" is announced as "Start Angle". A caption without a
        // closing colon would lose its last letter here.
        box->setAccessibleName(QString(boxCaptions[i]).chopped(1));
        label->setBuddy(box);
        new LocationBoxKeys(
            box, [this, i] { Guarded(job_.Messages(), [this, i] { CheckLocationBox(i); }); });
        txtBAngle_[std::size_t(i)] = box;
        locations->addWidget(optBalLoc_[std::size_t(i)], i, 0);
        locations->addWidget(label, i, 1, Qt::AlignRight);
        locations->addWidget(box, i, 2);
    }
    connect(locationGroup, &QButtonGroup::idClicked, this, [this](int mode) {
        Guarded(job_.Messages(), [this, mode] { LocationModeClicked(mode); });
    });
    auto* planeFrame = new QVBoxLayout(Frame2_);
    planeFrame->addLayout(planeRow);
    planeFrame->addLayout(locations);

    // The grid starts with no rows, and none are added in this method.
    gridBplane_ = new QTableWidget(0, 3, this);
    gridBplane_->setObjectName("gridBplane");
    gridBplane_->setAccessibleName("Trial weights");
    gridBplane_->setHorizontalHeaderLabels({"NO.", "Weight", "Angle"});
    gridBplane_->verticalHeader()->hide();
    gridBplane_->setSelectionMode(QAbstractItemView::SingleSelection);
    gridBplane_->setStyleSheet("QTableWidget { background-color: white; }");
    const int widths[] = {375, 850, 850};
    int gridWidth = 0;
    for (int c = 0; c < 3; ++c) {
        gridBplane_->setColumnWidth(c, Pixels(widths[c]));
        // Adding up the converted widths keeps the total equal to the pixels the columns really
        // take. Converting 375 + 850 + 850 = 2075 in one go could round differently.
        gridWidth += Pixels(widths[c]);
    }
    gridBplane_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The vertical bar is always shown so that the width fixed below holds for any number of rows.
    // With columns of 138 pixels, a bar of 17 and a frame of 1, it would be 138 + 17 + 2 * 1 =
    // 157, which leaves no need for a horizontal bar.
    gridBplane_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    gridBplane_->verticalHeader()->setDefaultSectionSize(Pixels(300));
    gridBplane_->setFixedWidth(gridWidth + gridBplane_->verticalScrollBar()->sizeHint().width() +
                               2 * gridBplane_->frameWidth());
    // This box goes into none of the layouts below: it belongs to the grid's cell editor, not to a
    // place of its own in the window.
    txtBplane_ = new QLineEdit(this);
    txtBplane_->setObjectName("txtBplane");
    txtBplane_->setAccessibleName("Cell editor");
    txtBplane_->setStyleSheet("background-color: white;");
    cellEditor_ = new GridCellEditor(gridBplane_, txtBplane_, {0, 9, 1, 2}, true);
    // The inner lambda refers to row, column and typed by reference, so it must run before this
    // callback returns and must not be stored for later.
    cellEditor_->cellEdited = [this](int row, int column, const QString& typed) {
        Guarded(job_.Messages(), [&] { CellEdited(row, column, typed); });
    };
    // A click from the open editor onto the grid is no coming to the grid.
    new FocusWatch(gridBplane_, [this] {
        // cellEditor_ is read when the focus arrives, so the editor has to exist before the
        // operator can reach the grid.
        if (!cellEditor_->Editing()) Activated();
    });

    CWKnob1_ = new BalanceDial(this);
    // The dial draws itself from its smaller side, so it can take whatever space is left over,
    // down to the 120 by 120 of its minimum size hint.
    CWKnob1_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    Frame1_ = new QGroupBox("Trial Weights", this);
    Frame1_->setObjectName("Frame1");
    optWT_ = {Option("optWT_0", "Remove", Frame1_), Option("optWT_1", "Keep", Frame1_)};
    auto* keepGroup = new QButtonGroup(this);
    auto* keepRow = new QVBoxLayout(Frame1_);
    for (int i = 0; i < 2; ++i) {
        keepGroup->addButton(optWT_[std::size_t(i)], i);
        keepRow->addWidget(optWT_[std::size_t(i)]);
    }
    // The id becomes a yes or no: 0, "Remove", gives false and 1, "Keep", gives true. Swapping the
    // two options in optWT_ would reverse the meaning.
    connect(keepGroup, &QButtonGroup::idClicked, this,
            [this](int i) { Guarded(job_.Messages(), [this, i] { KeepClicked(i == 1); }); });

    auto* Label1 = new QLabel("Eff. Wt.", this);
    Label1->setObjectName("Label1");
    lblEffWt_ = new QLabel(this);
    lblEffWt_->setObjectName("lblEffWt");
    lblEffWt_->setAlignment(Qt::AlignCenter);
    for (QLabel* label : {Label1, lblEffWt_}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, kDarkBlue);
        label->setPalette(palette);
    }
    cmdClearWts_ = new QToolButton(this);
    cmdClearWts_->setObjectName("cmdClearWts");
    cmdClearWts_->setIcon(ClearWeightsPicture());
    cmdClearWts_->setIconSize(QSize(24, 24));
    cmdClearWts_->setToolTip("Clear Balance Wts.");
    cmdClearWts_->setAccessibleName("Clear Balance Wts.");
    connect(cmdClearWts_, &QToolButton::clicked, this,
            [this] { Guarded(job_.Messages(), [this] { ClearWeights(); }); });

    Frame3_ = new QGroupBox("Balance Solution", this);
    Frame3_->setObjectName("Frame3");
    lblResults_ = new QLabel("Add the following weights:", Frame3_);
    lblResults_->setObjectName("lblResults");
    lblResults_->setStyleSheet("color: rgb(0, 128, 0); background-color: rgb(192, 192, 192);");
    lblInfCoeff_ = new QLabel(Frame3_);
    lblInfCoeff_->setObjectName("lblInfCoeff");
    lblInfCoeff_->setStyleSheet("background-color: rgb(192, 192, 192);");
    for (QLabel* label : {lblResults_, lblInfCoeff_}) {
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    // What the correction should leave on each response channel, under the weights.
    lblPredicted_ = new QLabel(Frame3_);
    lblPredicted_->setObjectName("lblPredicted");
    lblPredicted_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // How several sensors are weighed: the sum of squares, or the largest of them kept smallest.
    optMethod_ = {Option("optMethod_0", "Least Squares", Frame3_),
                  Option("optMethod_1", "Min-Max", Frame3_)};
    // The two methods can disagree. If one set of weights leaves 3, 3 and 3 on three sensors and
    // another leaves 1, 1 and 4, the sums of squares are 27 and 18, so least squares prefers the
    // second; the largest values are 3 and 4, so min-max prefers the first.
    optMethod_[0]->setToolTip("The weights that leave the least sum of squared 1x");
    optMethod_[1]->setToolTip("The weights that leave the largest 1x of any sensor smallest");
    auto* methodGroup = new QButtonGroup(this);
    auto* methodRow = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        methodGroup->addButton(optMethod_[std::size_t(i)], i);
        methodRow->addWidget(optMethod_[std::size_t(i)]);
    }
    connect(methodGroup, &QButtonGroup::idClicked, this,
            [this](int i) { Guarded(job_.Messages(), [this, i] { MethodClicked(i); }); });
    lblPeak_ = new QLabel(Frame3_);
    lblPeak_->setObjectName("lblPeak");
    methodRow->addStretch();
    methodRow->addWidget(lblPeak_);
    lblConfidence_ = new QLabel(Frame3_);
    lblConfidence_->setObjectName("lblConfidence");
    lblConfidence_->setStyleSheet("background-color: rgb(192, 192, 192);");
    lblQuality_ = new QLabel(Frame3_);
    lblQuality_->setObjectName("lblQuality");
    lblQuality_->setStyleSheet("color: rgb(0, 0, 128);");
    lblQuality_->setWordWrap(true);
    for (QLabel* label : {lblPeak_, lblConfidence_, lblQuality_}) {
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    lblPredicted_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblQuality_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Side by side where they can be, so the window stays short enough for a laptop's screen.
    auto* weights = new QVBoxLayout;
    // With no spacing, the weights and the confidence line below them, both on the same grey, read
    // as one panel.
    weights->setSpacing(0);
    weights->addWidget(lblResults_, 1);
    weights->addWidget(lblConfidence_);
    auto* weightsAndCoefficients = new QHBoxLayout;
    weightsAndCoefficients->addLayout(weights, 1);
    weightsAndCoefficients->addWidget(lblInfCoeff_, 1);
    auto* afterCorrection = new QHBoxLayout;
    afterCorrection->addWidget(lblPredicted_, 1);
    afterCorrection->addWidget(lblQuality_, 1);
    auto* solution = new QVBoxLayout(Frame3_);
    solution->addLayout(methodRow);
    solution->addLayout(weightsAndCoefficients);
    solution->addLayout(afterCorrection);
    // A hidden widget takes no room in its layout, so the grid and the dial have this space until
    // a solution is shown.
    Frame3_->hide();

    lblJobWarnings_ = new QLabel(this);
    lblJobWarnings_->setObjectName("lblJobWarnings");
    lblJobWarnings_->setStyleSheet("color: rgb(160, 0, 0);");
    lblJobWarnings_->setWordWrap(true);
    lblJobWarnings_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblJobWarnings_->hide();

    auto* effective = new QHBoxLayout;
    effective->addWidget(Label1);
    effective->addWidget(lblEffWt_, 1);
    auto* keep = new QHBoxLayout;
    keep->addWidget(Frame1_, 1);
    // Aligned to the bottom, the button keeps its own size instead of being centred beside the
    // taller frame.
    keep->addWidget(cmdClearWts_, 0, Qt::AlignBottom);
    auto* right = new QVBoxLayout;
    right->addWidget(CWKnob1_, 1);
    right->addLayout(effective);
    right->addLayout(keep);
    auto* middle = new QHBoxLayout;
    middle->addWidget(gridBplane_);
    // The grid's width is fixed, so all extra width goes to the dial's column.
    middle->addLayout(right, 1);
    // Giving the layout this window as parent installs it. The layouts made without a parent are
    // taken over by the one they are added to, so they are deleted with the window.
    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(4, 4, 4, 4);
    window->addWidget(Frame2_);
    // Only this row has a stretch, so extra height goes mainly to the grid and the dial, while the
    // frames above and below stay near the height they ask for.
    window->addLayout(middle, 1);
    window->addWidget(Frame3_);
    window->addWidget(lblJobWarnings_);
}

}  // namespace veltrim
