#pragma once

// Opens a text report in whatever program the desktop uses to show such a file, or, where the
// desktop has none, in a window of the program's own.

#include <QWidget>
#include <functional>
#include <string>

class QPlainTextEdit;

namespace veltrim {

// `path` is a UTF-8 file path. The file is handed over as a file address, never inside a command
// line, so no character of the name can act as a command. Does not wait for the viewer; false
// when the desktop found nothing to open it with.
bool OpenInTextViewer(const std::string& path);

// How a report reaches the desktop's viewer; tests put one in its place that fails.
using ViewerLauncher = std::function<bool(const std::string& path)>;

// A read-only window showing one text report. Reports are Windows-1252, so the text is decoded
// from that code page: read as UTF-8, a degree sign would show as a replacement character.
class ReportWindow : public QWidget {
    Q_OBJECT

  public:
    explicit ReportWindow(QWidget* parent = nullptr);

    // Reads the file again, so a report written anew shows its new lines. False when it cannot be
    // read; the window then says so instead of showing stale text.
    bool ShowFile(const std::string& path);
    const std::string& Path() const { return path_; }

  private:
    QPlainTextEdit* text_;
    std::string path_;
};

// The report at `path` in the desktop's viewer through `launch`; where that fails, in the
// program's own report window for that file under `owner`, opened or brought to the front.
void ShowTextReport(const std::string& path, const ViewerLauncher& launch, QWidget* owner);

}  // namespace veltrim
