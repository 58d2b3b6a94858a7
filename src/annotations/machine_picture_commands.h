#pragma once

// The two commands that set and clear the machine picture, for the main window's Edit menu and
// the picture's context menu. The main window opens the picture window first when it is closed
// (its load shows the path as it still stands) and hands it in.

#include <QString>

#include "annotations/frm_mtg.h"
#include "job/balancing_job.h"

class QWidget;

namespace veltrim {

// The open-file dialog's filter: the formats the window decodes.
QString PictureFileFilter();

// The open-file dialog, starting in the project's folder; empty when the operator cancels.
QString ChooseMachinePictureFile(QWidget* parent, const BalancingJob& job);

// Shows `chosenFile` and keeps its path in the project (setup part saved). Nothing happens for an
// empty name (a cancelled dialog). A file that cannot be kept or decoded is reported naming it;
// the path, the picture shown and the project file stay as they were. True when it was loaded.
bool LoadMachinePicture(BalancingJob& job, frmMTG& window, const QString& chosenFile);

// Clears the picture and the stored path (setup part saved), without asking.
void RemoveMachinePicture(BalancingJob& job, frmMTG& window);

}  // namespace veltrim
