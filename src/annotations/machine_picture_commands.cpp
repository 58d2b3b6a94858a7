#include "annotations/machine_picture_commands.h"

#include <QFileDialog>

#include "annotations/picture_rules.h"

namespace veltrim {

QString PictureFileFilter() { return "Picture Files (*.jpg *.jpeg *.bmp *.png)"; }

QString ChooseMachinePictureFile(QWidget* parent, const BalancingJob& job) {
    const std::string folder = PictureDialogFolder(job.Globals().ProjectPath);
    return QFileDialog::getOpenFileName(parent, "Load Machine Picture",
                                        QString::fromStdString(folder), PictureFileFilter());
}

bool LoadMachinePicture(BalancingJob& job, frmMTG& window, const QString& chosenFile) {
    if (chosenFile.isEmpty()) return false;
    const std::string path = chosenFile.toStdString();
    // Checked before anything changes, so a refused file leaves the project naming the picture
    // still on screen rather than one that is not there.
    if (!PicturePathFits(path)) {
        job.Messages().Show(UnstorablePictureMessage(path));
        return false;
    }
    if (!window.ShowPictureFile(chosenFile)) {
        job.Messages().Show(UnreadablePictureMessage(path));
        return false;
    }
    job.SetMachinePicture(path);
    window.SetRemoveEnabled(true);
    return true;
}

void RemoveMachinePicture(BalancingJob& job, frmMTG& window) {
    window.ClearPicture();
    job.RemoveMachinePicture();
    window.SetRemoveEnabled(false);
}

}  // namespace veltrim
