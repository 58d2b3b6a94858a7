#include "cli/session.h"

#include <strings.h>

namespace veltrim::cli {
namespace {

// Another command-line writer is let finish for this long; one still writing after it is
// taken for stuck.
constexpr std::chrono::seconds kWaitForWriter{60};

}  // namespace

bool HoldForWriting(ProjectHold& hold, const std::string& projectFile, std::ostream& err) {
    const SystemClock clock;
    // Said at once, so that a command that seems to hang says what it waits for.
    const auto waiting = [&](const ProjectHolder& holder, std::chrono::milliseconds longest) {
        err << "The project " << projectFile << " is being written by " << holder.Describe()
            << "; waiting up to "
            << std::chrono::duration_cast<std::chrono::seconds>(longest).count()
            << " seconds for it to finish.\n"
            << std::flush;
    };
    switch (hold.Take(projectFile, ProjectHolder::Self(kCommandLineHolder, clock), kWaitForWriter,
                      waiting)) {
        case ProjectHold::Outcome::Taken:
            if (WriteProtected(projectFile)) {
                hold.Release();
                err << "The project file " << projectFile << " is read-only; it was not written.\n";
                return false;
            }
            return true;
        case ProjectHold::Outcome::HeldElsewhere:
            err << "The project " << projectFile << " is open in " << hold.Holder().Describe()
                << "; it was not written.\n";
            return false;
        case ProjectHold::Outcome::Failed:
            break;
    }
    err << "Unable to lock " << projectFile << " for writing.\n" << hold.Error() << '\n';
    return false;
}

bool Session::HoldForWriting() { return cli::HoldForWriting(hold, files.ProjectFile(), err); }

int Session::SavedStatus() {
    if (!files.SaveIncomplete()) return 0;
    if (files.RotorDataRefused()) {
        err << "The runs' spreads and analyzers were not kept: " << files.RotorFile()
            << " was refused.\n";
    }
    return 1;
}

std::string ProjectPathOf(const std::string& argument) {
    const std::size_t n = argument.size();
    if (n >= 4 && strcasecmp(argument.c_str() + n - 4, ".vtm") == 0)
        return argument.substr(0, n - 4);
    return argument;
}

Session::Session(const std::string& project, std::ostream& err, FileSystem* fileSystem,
                 const AnalyzerSetup& analyzer)
    : fs(fileSystem ? *fileSystem : posix), messages(err), analyzerSetup(analyzer), err(err) {
    globals.ProjectPath = ProjectPathOf(project);
}

bool Session::Load() {
    switch (files.ReadProject(kAllParts)) {
        case ReadResult::Read:
            // As the program opens a project: derived lists, the tach check, the buffers.
            globals.RecomputeDerived();
            globals.ResizeBuffers(messages);
            // A refused rotor data file is said and left alone; the job goes on without it.
            files.ReadRotorData();
            return true;
        case ReadResult::Missing:
            err << "The project " << files.ProjectFile() << " does not exist.\n";
            return false;
        case ReadResult::Refused:
            return false;
    }
    return false;
}

}  // namespace veltrim::cli
