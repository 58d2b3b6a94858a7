#pragma once

#include <QMainWindow>

#include "core/project_files.h"
#include "core/project_open.h"

class QLabel;
class QMdiArea;
class QTimer;

namespace veltrim {

// The main window: holds the child windows, routes the operator's commands to the engine, and
// runs start-up and shut-down. It computes nothing itself.
class frmMain : public QMainWindow, public ProjectHost {
    Q_OBJECT

  public:
    // `analyzerName` says which analyzer acquisition drives (the hardware or the simulator).
    frmMain(GlobalValues& globals, FileSystem& fs, MessageSink& messages, const Clock& clock,
            const std::string& analyzerName, QWidget* parent = nullptr);

    // The window load: settings, the most recent project, the display timer.
    void StartUp();

    // Stores every child window's position, then the window layout file.
    void SaveFormLocations();

    // ProjectHost
    void SetCaption(const std::string& caption) override;
    void SetStatus(const std::string& status) override;
    void Repaint() override;
    void ReopenWindows() override {}
    void RebuildRecentMenu() override {}
    void RefreshStepControls() override {}

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void Timer1_Timer();
    void BuildToolbar();

    GlobalValues& g_;
    ProjectFiles files_;
    ProjectOpener opener_;
    QMdiArea* mdiArea_;
    QLabel* lblStatus_;
    QLabel* lblDateTime_;
    QTimer* Timer1_;
};

}  // namespace veltrim
