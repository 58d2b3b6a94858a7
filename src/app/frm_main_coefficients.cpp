// The main window's stored influence coefficients: saving a job's coefficients to a file, and
// the one-shot solution of a later job on the same machine from such a file.

#include <QFileDialog>
#include <QFileInfo>

#include "app/frm_main.h"

namespace veltrim {

QString ChooseCoefficientsFile(QWidget* parent, bool save, const QString& projectPath) {
    const QString filter = "Influence coefficients (*.json);;All files (*)";
    // Beside the project, named after it, unless the operator goes elsewhere.
    return save ? QFileDialog::getSaveFileName(parent, "Save Influence Coefficients",
                                               projectPath + ".json", filter)
                : QFileDialog::getOpenFileName(parent, "One-Shot Solution",
                                               QFileInfo(projectPath).absolutePath(), filter);
}

void frmMain::SaveInfluenceCoefficientsCommand() {
    const std::optional<StoredCoefficients> coefficients = job_.TrialCoefficients();
    if (!coefficients) return;
    QString path = coefficientsDialog(true);
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += ".json";
    std::string error;
    if (!WriteStoredCoefficientsFile(path.toStdString(), *coefficients, error)) {
        job_.Messages().Show(error);
        return;
    }
    SetStatus("Influence coefficients written to " + path.toStdString());
}

void frmMain::OneShotSolutionCommand() {
    const QString path = coefficientsDialog(false);
    if (path.isEmpty()) return;
    // A balance weights window shows the solution; one is opened when none is.
    if (BalanceWindows().empty()) ShowBalanceWindow();
    job_.OneShotSolution(path.toStdString());
}

}  // namespace veltrim
