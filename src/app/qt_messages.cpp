#include "app/qt_messages.h"

#include <QMessageBox>

namespace veltrim {

void QtMessages::Show(const std::string& text, const std::string& title, MessageIcon icon) {
    const QMessageBox::Icon qtIcon = icon == MessageIcon::Critical      ? QMessageBox::Critical
                                     : icon == MessageIcon::Information ? QMessageBox::Information
                                                                        : QMessageBox::Warning;
    QMessageBox box(qtIcon, QString::fromStdString(title), QString::fromStdString(text),
                    QMessageBox::Ok, parent_);
    box.exec();
}

}  // namespace veltrim
