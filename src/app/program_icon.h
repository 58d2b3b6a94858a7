#pragma once

#include <QIcon>
#include <QImage>

namespace veltrim {

// The program's own picture: a rotor disc seen end on, with a correction weight on its rim and
// the vibration's 1x vector. Drawn at any size rather than shipped as a file.
QImage DrawProgramIcon(int size);
QIcon ProgramIcon();

}  // namespace veltrim
