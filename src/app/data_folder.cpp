/*
 * Picks the program folder and makes sure it exists; a relative choice is resolved against the
 * current directory, and mkpath creates missing parents too.
 */
#include "app/data_folder.h"

#include <QDir>
#include <QStandardPaths>

namespace veltrim {

QString ResolveDataFolder(const QString& option) {
    QString folder = option;
    if (folder.isEmpty()) folder = qEnvironmentVariable("VELTRIM_DATA_DIR");
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    folder = QDir(folder).absolutePath();
    return QDir().mkpath(folder) ? folder : QString();
}

}  // namespace veltrim
