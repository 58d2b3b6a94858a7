#pragma once

// The small pictures of the windows' buttons and marks, drawn rather than shipped as files.

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace veltrim {

// The green of the current step: its row in the step list, and the step button that clears it.
inline const QColor kCurrentStepGreen(0, 255, 0);

// The control window's step buttons cmdTB 1..5 are this many pixels square.
inline constexpr int kStepPictureSize = 24;

// The picture of step button `button`, 1..5: every step cleared, the current step cleared, the
// run written, the next step, the balance solution.
QIcon StepButtonPicture(int button);

// The comments window's buttons: a note added, every note deleted.
QIcon AddNotePicture();
QIcon DeleteNotesPicture();

// The balance weights window's button that clears the plane's weights.
QIcon ClearWeightsPicture();

// The plot window's marks on the polar diagram: the pickup, and the way the shaft turns.
QPixmap TransducerPicture();
QPixmap RotationPicture(bool clockwise);

}  // namespace veltrim
