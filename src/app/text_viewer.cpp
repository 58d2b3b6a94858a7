/*
 * Shows a report through the launcher it is given, and falls back to a window of its own when that
 * fails. ShowTextReport finds an already open ReportWindow by its path among the owner's children,
 * so the same file does not get a second window, and ShowFile then reloads the text.
 */
#include "app/text_viewer.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QString>
#include <QUrl>
#include <QVBoxLayout>
#include <fstream>
#include <iterator>

#include "core/codepage.h"

namespace veltrim {

bool OpenInTextViewer(const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

ReportWindow::ReportWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("ReportWindow");
    text_ = new QPlainTextEdit(this);
    text_->setObjectName("txtReport");
    text_->setAccessibleName("Report text");
    text_->setReadOnly(true);
    // The report lines up its columns with blanks.
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text_);
    resize(760, 560);
}

bool ReportWindow::ShowFile(const std::string& path) {
    // Stored before the read, so that a window whose file could not be read is still found and
    // reused for that path.
    path_ = path;
    const QString shownPath = QString::fromStdString(path);
    setWindowTitle(QFileInfo(shownPath).fileName());
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        text_->setPlainText("Unable to read " + shownPath);
        return false;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // CR LF line ends would leave a visible CR at each line end otherwise.
    text_->setPlainText(QString::fromStdString(Cp1252ToUtf8(bytes)).replace("\r\n", "\n"));
    return true;
}

void ShowTextReport(const std::string& path, const ViewerLauncher& launch, QWidget* owner) {
    // An empty launcher counts as a failed one. Past this point `owner` is dereferenced and must
    // not be null.
    if (launch && launch(path)) return;
    ReportWindow* window = nullptr;
    for (ReportWindow* open : owner->findChildren<ReportWindow*>()) {
        if (open->Path() == path) window = open;
    }
    if (!window) {
        window = new ReportWindow(owner);
        // Closing the window deletes it, so the search above does not bring back a closed one.
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->ShowFile(path);
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace veltrim
