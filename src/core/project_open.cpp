#include "core/project_open.h"

#include "core/number_format.h"
#include "core/version.h"

namespace veltrim {

std::string ProjectOpener::VersionText() {
    return FormatPattern(ProgramVersion::Major, "#0.") +
           FormatPattern(ProgramVersion::Minor, "#0.") +
           FormatPattern(ProgramVersion::Revision, "#0   ");
}

bool ProjectOpener::MakeFromTemplate() {
    GlobalValues& g = files_.Globals();
    const std::string templateFile = g.DefaultProjectPath() + ".vtm";
    // A template that would be refused is not copied: the new project then starts from the
    // defaults instead of inheriting an unreadable file.
    if (files_.CheckProjectFile(templateFile) != ReadResult::Read) return false;
    // The new project is written once, with the template's records and its runs cleared, so a
    // failed save never leaves the template's runs in it.
    const std::string path = g.ProjectPath;
    g.ProjectPath = g.DefaultProjectPath();
    const bool read = files_.ReadProject(kAllParts) == ReadResult::Read;
    g.ProjectPath = path;
    if (!read) return false;
    g.ClearAllRuns();
    if (!files_.SaveProjectFrom(templateFile)) return false;
    const std::string templateLayout = g.DefaultProjectPath() + ".vtmp";
    if (files_.Files().Exists(templateLayout)) files_.CopyFile(templateLayout, files_.LayoutFile());
    return true;
}

void ProjectOpener::MakeFromDefaults(bool save) {
    files_.Globals().MakeNewProject();
    if (save) files_.SaveProject(kAllParts);
}

void ProjectOpener::FinishOpening() {
    GlobalValues& g = files_.Globals();
    g.RecomputeDerived();
    g.ResizeBuffers(files_.Messages());
    view_.ReopenWindows();
    files_.PushRecentProject();
    view_.RebuildRecentMenu();
    view_.RebuildStepGrid();
    view_.SetCaption("Veltrim v." + VersionText() + g.ProjectPath +
                     (files_.ReadOnly() ? " (read-only)" : ""));
    view_.SetStatus("");
}

bool ProjectOpener::OpenProject(bool createFromDefault) {
    GlobalValues& g = files_.Globals();
    view_.SetCaption("Veltrim  v." + VersionText());
    view_.SetStatus("Loading " + g.ProjectPath + " ...");
    view_.Repaint();

    // Held before anything is read or written, so that no other writer comes in between.
    const ProjectAccess::Claim claim = access_.ClaimProject();
    if (claim == ProjectAccess::Claim::Declined) {
        access_.Abandon();
        return false;
    }
    const bool writable = claim == ProjectAccess::Claim::Write;
    // The project opened before keeps its rotor data; this one starts with none.
    files_.ForgetRotorData();
    if (writable && createFromDefault && g.ProjectPath != g.DefaultProjectPath() &&
        files_.Files().Exists(g.DefaultProjectPath() + ".vtm")) {
        MakeFromTemplate();
    }
    const ReadResult project = files_.ReadProject(kAllParts);
    if (project == ReadResult::Refused) {
        access_.Abandon();
        return false;
    }
    access_.Commit();
    files_.ReadLayout();
    files_.ReadRotorData();
    if (project == ReadResult::Read) {
        if (g.Setup.Analyzer.InputModule < 0 || g.Setup.Analyzer.InputModule > 1) {
            g.Setup.Analyzer.InputModule = 0;
        }
    } else {
        MakeFromDefaults(writable);
    }
    FinishOpening();
    return true;
}

void ProjectOpener::StartUp() {
    GlobalValues& g = files_.Globals();
    FileSystem& fs = files_.Files();
    files_.ReadSettings();

    std::string recent = g.Settings.RecentProjects[0].Trimmed();
    if (recent.empty()) {
        recent = g.DefaultProjectPath();
    } else if (!fs.Exists(recent + ".vtm")) {
        files_.Messages().Show("VELTRIM file " + recent + " Not Found.");
        recent = g.DefaultProjectPath();
    }
    g.Settings.RecentProjects[0].Assign(recent);
    g.ProjectPath = recent;
    if (OpenProject(!fs.Exists(g.ProjectPath + ".vtm"))) return;

    if (g.ProjectPath != g.DefaultProjectPath()) {
        g.ProjectPath = g.DefaultProjectPath();
        if (OpenProject(!fs.Exists(g.ProjectPath + ".vtm"))) return;
    }
    // The default project itself was refused: carry on with the defaults, leaving its file alone,
    // and read-only while another program holds it.
    access_.ClaimProject(false);
    access_.Commit();
    files_.ForgetRotorData();
    MakeFromDefaults(false);
    g.Layout = DefaultWindowLayout();
    FinishOpening();
}

}  // namespace veltrim
