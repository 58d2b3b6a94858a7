#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace veltrim {

class SimulatedAnalyzer;
struct GlobalValues;

// The simulated rotor's control panel: lets the operator set the shaft speed and noise, mount and
// remove weights plane by plane, and peek at the unbalance, so a job can be practised without
// hardware.
class frmSimulator : public QWidget {
    Q_OBJECT

  public:
    frmSimulator(SimulatedAnalyzer& simulator, const GlobalValues& globals,
                 QWidget* parent = nullptr);

    // For the display timer: the job moves from run to run and changes what it mounts, and the
    // project may change its plane count.
    void Refresh();

  private:
    int SelectedPlane() const;
    int PlaneCount() const;
    void FillPlanes();
    void ShowPlane();
    void ShowUnbalance();

    void txtSpeed_ValueChanged(double rpm);
    void txtNoise_ValueChanged(double rms);
    void chkFollowJob_Toggled(bool follow);
    void cmdMount_Click();
    void cmdRemove_Click();
    void cmdClear_Click();
    void cmdReveal_Click();

    SimulatedAnalyzer& sim_;
    const GlobalValues& g_;
    bool revealed_ = false;

    QDoubleSpinBox* txtSpeed_;
    QDoubleSpinBox* txtNoise_;
    QComboBox* cmbPlane_;
    QCheckBox* chkFollowJob_;
    QListWidget* lstWeights_;
    QDoubleSpinBox* txtWeight_;
    QDoubleSpinBox* txtAngle_;
    QPushButton* cmdMount_;
    QPushButton* cmdRemove_;
    QPushButton* cmdClear_;
    QPushButton* cmdReveal_;
    QLabel* lblUnbalance_;
};

}  // namespace veltrim
