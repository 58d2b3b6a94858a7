#pragma once

#include <string>

#include "core/project_access.h"
#include "core/project_files.h"

namespace veltrim {

// What opening a project shows: the caption and status, the windows the layout lists, the
// recent-project menu and the step grid for the project's plane count.
class ProjectView {
  public:
    virtual ~ProjectView() = default;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetStatus(const std::string& status) = 0;
    virtual void Repaint() = 0;
    // Shows the step control window and the child windows the layout lists.
    virtual void ReopenWindows() = 0;
    virtual void RebuildRecentMenu() = 0;
    virtual void RebuildStepGrid() = 0;
};

// Start-up and the opening of a project: the recent list, the template, the defaults.
class ProjectOpener {
  public:
    ProjectOpener(ProjectFiles& files, ProjectView& view)
        : files_(files), view_(view), access_(files) {}

    // Opens ProjectPath, making it from the template or the defaults when asked and it has no
    // file; the program holds it while it is open. Returns false, leaving memory and the file as
    // they were, when its file is refused or the operator chose not to open a project that
    // another program holds.
    bool OpenProject(bool createFromDefault);

    // Reads the settings and opens the most recent project; a project that cannot be opened
    // gives way to the default project, and that to the defaults.
    void StartUp();

    static std::string VersionText();  // "4.0.0   "

    // Whether the open project may be written, and the hold that keeps it so.
    ProjectAccess& Access() { return access_; }

  private:
    bool MakeFromTemplate();
    void MakeFromDefaults(bool save);
    void FinishOpening();

    ProjectFiles& files_;
    ProjectView& view_;
    ProjectAccess access_;
};

}  // namespace veltrim
