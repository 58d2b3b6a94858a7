#include "app/qt_messages.h"

#include <QApplication>
#include <QMessageBox>

namespace veltrim {

void QtMessages::Show(const std::string& text, const std::string& title, MessageIcon icon) {
    const QMessageBox::Icon qtIcon = icon == MessageIcon::Critical      ? QMessageBox::Critical
                                     : icon == MessageIcon::Information ? QMessageBox::Information
                                     : icon == MessageIcon::None        ? QMessageBox::NoIcon
                                                                        : QMessageBox::Warning;
    // Over the window the operator works in (the toolkit, say), else over the main window.
    QWidget* over = QApplication::activeWindow() ? QApplication::activeWindow() : parent_;
    // The engine's texts break lines with CR LF; a box wants LF alone.
    const QString shown = QString::fromStdString(text).replace("\r\n", "\n");
    QMessageBox box(qtIcon, QString::fromStdString(title), shown, QMessageBox::Ok, over);
    box.exec();
}

}  // namespace veltrim
