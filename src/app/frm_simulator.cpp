/*
 * Shows the state of the simulated rotor and writes the operator's edits straight into the
 * simulator behind sim_. The mounted weights live in the simulator, not here: after an edit of the
 * weights, ShowPlane reads them back, so the list and the check box show what the simulator holds.
 * Refresh takes the same path for changes made elsewhere, with the plane count coming from g_, and
 * rebuilds the plane box and the list only when they differ. Planes count from 1 throughout, while
 * the combo box counts from 0.
 */
#include "app/frm_simulator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "acquisition/simulated_analyzer.h"
#include "core/global_values.h"
#include "core/number_format.h"

namespace veltrim {
namespace {

// ShowPlane compares these texts to find changes, so two weights that format alike count as the
// same.
QString WeightText(PolarVector w) {
    // FormatValue pads the smallest values with a blank, which would misalign the list.
    return QString::fromStdString(FormatValue(w.magnitude)).trimmed() + QStringLiteral(" @ ") +
           QString::fromStdString(FormatAngleInText(w.angle)) + QStringLiteral("°");
}

// The lower limit is 0, so a negative weight, speed or noise can't be entered. Values are also
// rounded to the given decimals: the speed box, with one decimal, turns 1500.26 into 1500.3.
QDoubleSpinBox* NumberBox(const QString& name, double max, int decimals, QWidget* parent) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    // The program shows a period as the decimal point in every locale.
    box->setLocale(QLocale::c());
    box->setRange(0, max);
    box->setDecimals(decimals);
    // Typing 1500 must not spin the shaft at 1, 15 and 150 RPM on the way.
    box->setKeyboardTracking(false);
    return box;
}

}  // namespace

frmSimulator::frmSimulator(SimulatedAnalyzer& simulator, const GlobalValues& globals,
                           QWidget* parent)
    : QWidget(parent), sim_(simulator), g_(globals) {
    setObjectName("frmSimulator");
    setWindowTitle("Simulated Rotor");

    // The boxes are filled before their signals are connected further down, so opening the panel
    // does not write a rounded or limited value back to the simulator.
    txtSpeed_ = NumberBox("txtSpeed", 100000, 1, this);
    txtSpeed_->setSuffix(" RPM");
    txtSpeed_->setValue(sim_.Rotor().SpeedRpm);
    txtNoise_ = NumberBox("txtNoise", 10000, 4, this);
    // One box stands for all response channels and shows the noise of the first; the others may
    // differ until the box is edited. Channel numbers start at 1 and the Channels array at 0,
    // hence the - 1.
    txtNoise_->setValue(sim_.Rotor().Channels[kFirstResponseChannel - 1].NoiseRms);
    txtNoise_->setToolTip("RMS noise added to every response channel, in its units");

    cmbPlane_ = new QComboBox(this);
    cmbPlane_->setObjectName("cmbPlane");
    cmbPlane_->setAccessibleName("Plane");
    chkFollowJob_ = new QCheckBox("Follow the job", this);
    chkFollowJob_->setObjectName("chkFollowJob");
    lstWeights_ = new QListWidget(this);
    lstWeights_->setObjectName("lstWeights");
    lstWeights_->setAccessibleName("Mounted weights");
    txtWeight_ = NumberBox("txtWeight", 1e6, 3, this);
    txtAngle_ = NumberBox("txtAngle", 360, 1, this);
    // Stepping up from 360 goes on at 0, and stepping down from 0 goes on at 360.
    txtAngle_->setWrapping(true);
    // The row reads "weight @ angle" with no caption of its own for either box.
    txtWeight_->setAccessibleName("Weight");
    txtAngle_->setAccessibleName("Angle");
    txtAngle_->setSuffix("°");
    cmdMount_ = new QPushButton("Mount", this);
    cmdMount_->setObjectName("cmdMount");
    cmdRemove_ = new QPushButton("Remove", this);
    cmdRemove_->setObjectName("cmdRemove");
    cmdClear_ = new QPushButton("Clear", this);
    cmdClear_->setObjectName("cmdClear");
    cmdReveal_ = new QPushButton("Reveal Unbalance", this);
    cmdReveal_->setObjectName("cmdReveal");
    lblUnbalance_ = new QLabel(this);
    lblUnbalance_->setObjectName("lblUnbalance");
    lblUnbalance_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* shaft = new QFormLayout;
    shaft->addRow("Shaft speed", txtSpeed_);
    shaft->addRow("Noise (RMS)", txtNoise_);

    auto* planeRow = new QHBoxLayout;
    planeRow->addWidget(new QLabel("Plane", this));
    planeRow->addWidget(cmbPlane_);
    planeRow->addWidget(chkFollowJob_);
    planeRow->addStretch();
    auto* mountRow = new QHBoxLayout;
    mountRow->addWidget(txtWeight_);
    mountRow->addWidget(new QLabel("@", this));
    mountRow->addWidget(txtAngle_);
    mountRow->addWidget(cmdMount_);
    auto* editRow = new QHBoxLayout;
    editRow->addStretch();
    editRow->addWidget(cmdRemove_);
    editRow->addWidget(cmdClear_);
    auto* weightsBox = new QGroupBox("Mounted weights", this);
    auto* weights = new QVBoxLayout(weightsBox);
    weights->addLayout(planeRow);
    weights->addWidget(lstWeights_);
    weights->addLayout(mountRow);
    weights->addLayout(editRow);

    auto* unbalanceBox = new QGroupBox("Initial unbalance", this);
    auto* unbalance = new QVBoxLayout(unbalanceBox);
    unbalance->addWidget(cmdReveal_, 0, Qt::AlignLeft);
    unbalance->addWidget(lblUnbalance_);

    auto* top = new QVBoxLayout(this);
    top->addLayout(shaft);
    top->addWidget(weightsBox);
    top->addWidget(unbalanceBox);

    // The planes come first, because ShowPlane reads the selected one from the combo box.
    FillPlanes();
    ShowPlane();

    connect(txtSpeed_, &QDoubleSpinBox::valueChanged, this, &frmSimulator::txtSpeed_ValueChanged);
    connect(txtNoise_, &QDoubleSpinBox::valueChanged, this, &frmSimulator::txtNoise_ValueChanged);
    connect(cmbPlane_, &QComboBox::currentIndexChanged, this, [this] { ShowPlane(); });
    connect(chkFollowJob_, &QCheckBox::toggled, this, &frmSimulator::chkFollowJob_Toggled);
    connect(lstWeights_, &QListWidget::currentRowChanged, this,
            [this](int row) { cmdRemove_->setEnabled(row >= 0); });
    connect(cmdMount_, &QPushButton::clicked, this, &frmSimulator::cmdMount_Click);
    connect(cmdRemove_, &QPushButton::clicked, this, &frmSimulator::cmdRemove_Click);
    connect(cmdClear_, &QPushButton::clicked, this, &frmSimulator::cmdClear_Click);
    connect(cmdReveal_, &QPushButton::clicked, this, &frmSimulator::cmdReveal_Click);
}

// A plane count of 0 is taken as 1, so the combo box has at least one entry, and a count above
// kMaxPlanes is cut to it.
int frmSimulator::PlaneCount() const { return std::clamp<int>(g_.Log.PlaneCount, 1, kMaxPlanes); }

// An empty combo box has index -1, which gives plane 1; index 2 gives plane 3.
int frmSimulator::SelectedPlane() const { return std::max(cmbPlane_->currentIndex(), 0) + 1; }

void frmSimulator::FillPlanes() {
    const int count = PlaneCount();
    // With the count unchanged, a refresh leaves the box and the operator's choice alone.
    if (cmbPlane_->count() == count) return;
    // Read before the box is cleared. With plane 4 selected and the count falling to 2, keep is 2
    // and index 1 gets selected.
    const int keep = std::min(SelectedPlane(), count);
    // Clearing and refilling would signal index changes and run ShowPlane on planes passed through
    // on the way. Both callers run ShowPlane themselves afterwards.
    const QSignalBlocker quiet(cmbPlane_);
    cmbPlane_->clear();
    for (int p = 1; p <= count; ++p) cmbPlane_->addItem(QString::number(p));
    cmbPlane_->setCurrentIndex(keep - 1);
}

void frmSimulator::ShowPlane() {
    const int plane = SelectedPlane();
    const MountedWeights& mounted = sim_.Weights();
    {
        // Without the blocker, showing the state would run chkFollowJob_Toggled and change the
        // mounted weights.
        const QSignalBlocker quiet(chkFollowJob_);
        chkFollowJob_->setChecked(mounted.FollowsJob(plane));
    }
    QStringList texts;
    for (const PolarVector& w : mounted.On(plane)) texts << WeightText(w);
    // The list's own items serve as the record of what was last shown, so no separate copy has to
    // be kept in step.
    QStringList shown;
    for (int i = 0; i < lstWeights_->count(); ++i) shown << lstWeights_->item(i)->text();
    // The display timer calls this several times a second; rebuilding an unchanged list would
    // drop the operator's selection.
    if (texts != shown) {
        const int row = lstWeights_->currentRow();
        lstWeights_->clear();
        lstWeights_->addItems(texts);
        // The selection is kept by position, not by weight. If row 2 was selected and only two
        // weights are left, the test 2 < 2 fails and the old row is not restored.
        if (row >= 0 && row < texts.size()) lstWeights_->setCurrentRow(row);
    }
    // Set directly as well, because no row change is signalled when the list had no current row
    // and still has none.
    cmdRemove_->setEnabled(lstWeights_->currentRow() >= 0);
}

// Lists every plane in use, not just the selected one.
void frmSimulator::ShowUnbalance() {
    QStringList lines;
    for (int p = 1; p <= PlaneCount(); ++p) {
        lines << QStringLiteral("Plane %1: ").arg(p) + WeightText(sim_.InitialUnbalance(p));
    }
    lblUnbalance_->setText(lines.join('\n'));
}

void frmSimulator::Refresh() {
    FillPlanes();
    ShowPlane();
    // Nothing sets revealed_ back to false, so once revealed the text follows later changes of the
    // plane count or the unbalance.
    if (revealed_) ShowUnbalance();
}

void frmSimulator::txtSpeed_ValueChanged(double rpm) { sim_.SetSpeed(rpm); }

// Gives every response channel the same level, replacing any differences between them.
void frmSimulator::txtNoise_ValueChanged(double rms) {
    for (int channel = kFirstResponseChannel; channel <= kChannels; ++channel) {
        sim_.SetNoise(channel, rms);
    }
}

void frmSimulator::chkFollowJob_Toggled(bool follow) {
    const int plane = SelectedPlane();
    MountedWeights& mounted = sim_.Weights();
    if (follow) {
        mounted.FollowJob(plane);
    } else {
        // Clearing takes the plane over by hand; the job's weights are then put back so that the
        // operator starts from what is on the rotor now.
        const std::vector<PolarVector> job = mounted.On(plane);
        // job is a copy, so it still holds the weights after the plane has been cleared.
        mounted.Clear(plane);
        for (const PolarVector& w : job) mounted.Mount(plane, w);
    }
    ShowPlane();
}

void frmSimulator::cmdMount_Click() {
    sim_.Weights().Mount(SelectedPlane(), {float(txtWeight_->value()), float(txtAngle_->value())});
    // Reading everything back also brings the follow box up to date if mounting changed whether
    // the plane follows the job.
    ShowPlane();
}

void frmSimulator::cmdRemove_Click() {
    const int row = lstWeights_->currentRow();
    // Without a current row the index would be -1, which the conversion to std::size_t turns into
    // a huge number.
    if (row < 0) return;
    // The row can serve as the index because ShowPlane lists the weights in the order in which
    // On() returns them.
    sim_.Weights().Remove(SelectedPlane(), std::size_t(row));
    ShowPlane();
}

void frmSimulator::cmdClear_Click() {
    sim_.Weights().Clear(SelectedPlane());
    ShowPlane();
}

void frmSimulator::cmdReveal_Click() {
    revealed_ = true;
    ShowUnbalance();
}

}  // namespace veltrim
