#include "app/qt_messages.h"

#include <QApplication>
#include <QMessageBox>

namespace veltrim {

void QtMessages::Show(const std::string& text, const std::string& title, MessageIcon icon) {
    const QMessageBox::Icon qtIcon = icon == MessageIcon::Critical      ? QMessageBox::Critical
                                     : icon == MessageIcon::Information ? QMessageBox::Information
                                                                        : QMessageBox::Warning;
    // Over the window the operator works in (the toolkit, say), else over the main window.
    QWidget* over = QApplication::activeWindow() ? QApplication::activeWindow() : parent_;
    QMessageBox box(qtIcon, QString::fromStdString(title), QString::fromStdString(text),
                    QMessageBox::Ok, over);
    box.exec();
}

}  // namespace veltrim
