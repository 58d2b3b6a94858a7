/*
 * Makes a new project, prints a loaded one as JSON, formats numbers, and turns faults that escape
 * a command into a message and exit status 1. New and Show each work through a Session of their
 * own. New takes the write hold before it looks for an existing file, and saves only after the
 * defaults are derived and the buffers sized.
 */
#include "cli/commands.h"

#include <new>

#include "balance/fault_text.h"
#include "cli/project_json.h"
#include "cli/session.h"
#include "core/number_format.h"

namespace veltrim::cli {

int Commands::New(const std::string& project) {
    Session s(project, err_, fileSystem_);
    if (!s.HoldForWriting()) return 1;
    if (s.fs.Exists(s.files.ProjectFile())) {
        err_ << "The project " << s.files.ProjectFile() << " already exists.\n";
        return 1;
    }
    s.globals.MakeNewProject();
    s.globals.RecomputeDerived();
    s.globals.ResizeBuffers(s.messages);
    return s.files.SaveProject(kAllParts) ? s.SavedStatus() : 1;
}

int Commands::Show(const std::string& project) {
    Session s(project, err_, fileSystem_);
    if (!s.Load()) return 1;
    out_ << ProjectToJson(s.globals).dump(2) << '\n';
    return 0;
}

int Commands::Format(const std::vector<std::string>& values) {
    for (const std::string& value : values) out_ << FormatValue(std::string_view(value)) << '\n';
    return 0;
}

int RunGuarded(std::ostream& err, const std::function<int()>& command) {
    // The memory fault is caught ahead of std::exception, its base class, whose handler would
    // otherwise take it.
    try {
        return command();
    } catch (const std::bad_alloc&) {
        err << "There is not enough memory for the command.\n";
    } catch (const std::exception& fault) {
        err << FaultText(fault) << '\n';
    } catch (...) {
        err << "An unknown fault ended the command.\n";
    }
    return 1;
}

}  // namespace veltrim::cli
