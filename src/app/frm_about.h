#pragma once

#include <QDialog>
#include <functional>

#include "core/messages.h"

namespace veltrim {

// The about box: the program's name and version, a notice, and a shortcut to the system's
// information tool. Shown without blocking the main window.
class frmAbout : public QDialog {
    Q_OBJECT

  public:
    frmAbout(MessageSink& messages, QWidget* parent = nullptr);

    // Starts a program on its own, with no arguments and never through a shell; false when it
    // could not start. Tests replace it.
    std::function<bool(const QString& program)> startProgram;
    // The PATH searched for the tool; the process's own unless a test sets another.
    QString searchPath;

    // "&System Info...": the first known tool found on the PATH, else the message.
    void cmdSysInfo_Click();

  private:
    MessageSink& messages_;
};

}  // namespace veltrim
