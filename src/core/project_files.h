#pragma once

#include <string>

#include "core/dates.h"
#include "core/file_system.h"
#include "core/global_values.h"
#include "core/messages.h"
#include "core/rotor_data_file.h"

namespace veltrim {

enum class ReadResult { Read, Missing, Refused };

// Which records a project save or read covers.
enum ProjectPart { kAllParts = 0, kSetupPart = 1, kRunLogPart = 2 };

// Reads and writes the project file, its window layout file and the settings file for the
// program-wide records. A refused file is reported naming the file; memory and file stay as they
// were. A failed save is reported with the system's error text and keeps the previous file.
class ProjectFiles {
  public:
    ProjectFiles(GlobalValues& globals, FileSystem& fs, MessageSink& messages, const Clock& clock)
        : g_(globals), fs_(fs), messages_(messages), clock_(clock) {}

    bool SaveProject(int part);
    // Saves every record as a new project file whose other bytes come from `baseFile` (the
    // template's time data, for one): the file appears complete or not at all.
    bool SaveProjectFrom(const std::string& baseFile);
    ReadResult ReadProject(int part);
    bool SaveLayout();
    ReadResult ReadLayout();
    bool SaveSettings();
    ReadResult ReadSettings();
    // Puts ProjectPath first in the recent list, once (an earlier entry of it goes), and saves
    // the settings, unless the project was opened read-only: the program that holds it keeps
    // the settings then.
    void PushRecentProject();

    // The rotor data file beside the project (rotor_data_file.h): the rotor data and the spreads
    // of the written runs, saved with every save of the run log. A refused file is reported and
    // never saved over while this project is open; a missing one means no rotor data.
    bool SaveRotorData();
    ReadResult ReadRotorData();
    // Another project is about to be opened: no rotor data, no spreads, nothing refused.
    void ForgetRotorData();
    bool RotorDataRefused() const { return rotorDataRefused_; }
    // Some save since this object was made failed or left something out (a refused rotor data
    // file kept as it was): a command that saved must not report success.
    bool SaveIncomplete() const { return saveIncomplete_; }
    std::string RotorFile() const { return RotorDataPath(g_.ProjectPath); }

    // Checks a project file as ReadProject would, without taking anything from it.
    ReadResult CheckProjectFile(const std::string& projectFile);
    // Copies a file as a whole, with the same care as a save.
    bool CopyFile(const std::string& from, const std::string& to);

    // While the project is open read-only, `reason` saying why ("Veltrim (process 4242 ...) has it
    // open. ..."): every save of the project is refused with a message that gives the reason, and
    // the window layout is left as its holder keeps it. An empty `reason` saves as usual again.
    void SetReadOnly(const std::string& reason) { readOnlyReason_ = reason; }
    bool ReadOnly() const { return !readOnlyReason_.empty(); }
    const std::string& ReadOnlyReason() const { return readOnlyReason_; }

    std::string ProjectFile() const { return g_.ProjectPath + ".vtm"; }
    std::string LayoutFile() const { return g_.ProjectPath + ".vtmp"; }

    GlobalValues& Globals() { return g_; }
    FileSystem& Files() { return fs_; }
    MessageSink& Messages() { return messages_; }
    const Clock& Time() const { return clock_; }

  private:
    ReadResult ReadProjectFile(const std::string& file, int part, bool apply);
    bool SaveWhole(const std::string& file, std::vector<uint8_t> bytes);
    bool SaveProjectOver(const std::string& base, int part);
    void ReportRefused(const std::string& file, const std::string& reason);
    void ReportSaveFailure(const std::string& file, const SaveStatus& status);
    ReadResult ConvertLayoutSettings(const std::vector<uint8_t>& bytes, const std::string& file);
    void Stamp(VersionStamp& stamp, bool withSavedAt) const;

    GlobalValues& g_;
    FileSystem& fs_;
    MessageSink& messages_;
    const Clock& clock_;
    std::string readOnlyReason_;
    bool rotorDataRefused_ = false;
    bool saveIncomplete_ = false;
};

// Keeps the first entry of each project in the recent list, moving the later ones up and leaving
// blanks at the end.
void DropRepeatedRecentProjects(AppSettings& settings);

}  // namespace veltrim
