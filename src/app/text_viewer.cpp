#include "app/text_viewer.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace veltrim {

bool OpenInTextViewer(const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

}  // namespace veltrim
