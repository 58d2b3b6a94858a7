#pragma once

#include <string>

#include "core/confirmation.h"
#include "core/project_files.h"
#include "core/project_hold.h"

namespace veltrim {

// Whether the program may write the project it has open. It holds the open project, so no other
// program or command writes it meanwhile; a project another program holds opens read-only when
// the operator chooses so, and its saves are refused.
class ProjectAccess {
  public:
    enum class Claim { Write, ReadOnly, Declined };

    explicit ProjectAccess(ProjectFiles& files) : files_(files) {}

    // Where the "open read-only?" question is asked; without one it is answered "Yes".
    void SetConfirmation(Confirmation& confirmation) { confirmation_ = &confirmation; }
    // The name this program gives in its holds.
    void SetProgramName(const std::string& name) { programName_ = name; }

    // Before the project at ProjectPath is read or made: holds it, or, when another program
    // holds it, asks whether to open it read-only (unless `ask` is false, or it is the project
    // open read-only until now: then read-only at once). Declined: it is not to be opened.
    // From here its saves follow the claim; the project open until now keeps its hold until
    // Commit.
    Claim ClaimProject(bool ask = true);
    // The claimed project is the one open now: the hold of the one before goes.
    void Commit();
    // The claimed project did not open: the one open before keeps its hold and its saves.
    void Abandon();
    // Lets go of the open project (the program's end).
    void Release();

  private:
    Claim ClaimHeldElsewhere(const ProjectHolder& holder, bool ask);

    ProjectFiles& files_;
    Confirmation* confirmation_ = nullptr;
    std::string programName_ = kProgramHolder;
    ProjectHold current_, claimed_;
    std::string currentReadOnly_, claimedReadOnly_;  // empty: writable
    std::string currentFile_, claimedFile_;
};

}  // namespace veltrim
