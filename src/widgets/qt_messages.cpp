#include "widgets/qt_messages.h"

#include <QApplication>
#include <QMessageBox>

namespace veltrim {
namespace {

// The engine's texts break lines with CR LF; a box wants LF alone.
QString Shown(const std::string& text) {
    return QString::fromStdString(text).replace("\r\n", "\n");
}

}  // namespace

// Over the window the operator works in (the toolkit, say), else over the main window.
QWidget* QtMessages::Over() const {
    return QApplication::activeWindow() ? QApplication::activeWindow() : parent_;
}

void QtMessages::Show(const std::string& text, const std::string& title, MessageIcon icon) {
    const QMessageBox::Icon qtIcon = icon == MessageIcon::Critical      ? QMessageBox::Critical
                                     : icon == MessageIcon::Information ? QMessageBox::Information
                                     : icon == MessageIcon::None        ? QMessageBox::NoIcon
                                                                        : QMessageBox::Warning;
    QMessageBox box(qtIcon, QString::fromStdString(title), Shown(text), QMessageBox::Ok, Over());
    box.exec();
}

bool QtMessages::Confirm(const std::string& question, const std::string& title) {
    // Enter or Escape must keep the data: only a deliberate "Yes" goes on.
    return Ask(question, title, false);
}

bool QtMessages::ConfirmYesByDefault(const std::string& question, const std::string& title) {
    return Ask(question, title, true);
}

bool QtMessages::Ask(const std::string& question, const std::string& title, bool yesByDefault) {
    QMessageBox box(QMessageBox::Question, QString::fromStdString(title), Shown(question),
                    QMessageBox::Yes | QMessageBox::No, Over());
    box.setDefaultButton(yesByDefault ? QMessageBox::Yes : QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace veltrim
