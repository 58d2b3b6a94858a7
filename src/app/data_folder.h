#pragma once

#include <QString>

namespace veltrim {

// The program folder: the settings file and the template project live there. Chosen by
// --data-dir, else VELTRIM_DATA_DIR, else the per-user application-data folder; made if missing.
// Returns an empty text when the folder cannot be made.
QString ResolveDataFolder(const QString& option);

}  // namespace veltrim
