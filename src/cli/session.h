#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "core/project_hold.h"
#include "job/balancing_job.h"

namespace veltrim::cli {

// Messages go to the error stream as they come, and are kept for a JSON answer.
class StreamMessages : public MessageSink {
  public:
    explicit StreamMessages(std::ostream& err) : err_(err) {}
    void Show(const std::string& text, const std::string&, MessageIcon) override {
        err_ << text << '\n';
        texts.push_back(text);
    }
    std::vector<std::string> texts;

  private:
    std::ostream& err_;
};

// One command's balancing job, on the real file system (or the one a test gives) and clock, with
// nothing to show and its messages on the error stream. Its analyzer is the simulated one unless
// the command asks for another; only acquire switches it on.
struct Session {
    Session(const std::string& project, std::ostream& err, FileSystem* fileSystem = nullptr,
            const AnalyzerSetup& analyzer = {});

    // Reads the whole project; false (the reason already on the error stream) when it cannot.
    bool Load();
    // A writing command calls this before it reads the project: see HoldForWriting.
    bool HoldForWriting();
    // The exit status of a command that saved: 0 when every save went through whole, else 1 (a
    // save that failed has said why; a refused rotor data file left as it was is named here).
    int SavedStatus();

    PosixFileSystem posix;
    FileSystem& fs;
    SystemClock clock;
    StreamMessages messages;
    JobView view;
    VirtualClock simulationClock;
    AnalyzerSetup analyzerSetup;
    BalancingJob job{fs, messages, clock, view, analyzerSetup, simulationClock};
    GlobalValues& globals = job.Globals();
    ProjectFiles& files = job.Files();
    std::ostream& err;
    ProjectHold hold;  // after HoldForWriting, until the command ends
};

// A command that writes a project holds it from its read to its save, as the program holds the
// project it has open: another command-line writer waits until it has saved, so that it reads
// what this one wrote, and a project open in the program is not written at all. False, with the
// holder named on the error stream, when `projectFile` is held elsewhere or cannot be locked, or
// when its owner made the file read-only.
bool HoldForWriting(ProjectHold& hold, const std::string& projectFile, std::ostream& err);

// The project path without its ".vtm", whatever the letter case.
std::string ProjectPathOf(const std::string& argument);

}  // namespace veltrim::cli
