#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/file_system.h"
#include "core/rotor_data.h"
#include "report/balance_report_content.h"

namespace veltrim::cli {

// The options of simulate-job.
struct JobRequest {
    int planes = 1;
    std::optional<int> responses;  // default: as many as planes
    bool keep = true;
    std::optional<double> trialWeight;  // default: the rotor's suggested weight
    std::optional<uint64_t> seed;
    std::string rotorFile;
    std::string project;  // empty: a temporary project
    bool json = false;
    std::string oneShotFile;  // stored coefficients: balance without trial runs
    int fixedPlane = 0;       // the plane on fixed positions; 0: none
    int fixedPositions = 12;  // how many, evenly spread from 0 degrees
};

// The options of acquire.
struct AcquireRequest {
    std::string project;
    std::string analyzer;       // as the program's --analyzer option
    std::string channelMap;     // "3,1,2"; empty: channel k from source channel k
    std::string coupling;       // "3.2" or "3.2,2": the inputs' AC coupling; empty: none
    std::optional<int> blocks;  // default: the project's averages
    std::optional<int> slot;
    bool write = false;
    bool json = false;
};

// The options of rotor: texts as typed, checked by the command.
struct RotorRequest {
    std::string project;
    std::optional<double> mass;
    std::string massUnit;  // kg or lb
    std::optional<double> grade;
    std::string radii;        // "150" or "150,120": one for every plane, or one per plane
    std::string weightUnits;  // "g", "oz" or one per plane: "g,oz"
    std::string bearings;     // "A,B"; empty: none
    std::optional<double> serviceSpeed;
    std::string alarmLimits;  // one per response channel; empty: none
    // The printed report's parties, as kReportPartyFields lists them; each one given replaces
    // the one kept ("" clears it).
    std::array<std::optional<std::string>, kReportPartyFields.size()> parties;
    bool json = false;
};

// The options of toolkit: a calculator routine's name, NAME=VALUE assignments of its boxes,
// selectors and the toolkit settings, and the W@A rows of the resultant list.
struct ToolkitRequest {
    std::string calculator;
    std::vector<std::string> assignments;
    std::vector<std::string> vectors;
    bool json = false;
};

// The toolkit command's list of calculators, inputs, settings and output format, for --help.
std::string ToolkitHelp();

// Draws the printed balance report and saves it to a path; the tool gets one when it is built with
// Qt's printing, the engine's tests a stand-in.
using PdfReportWriter = std::function<FsStatus(FileSystem& fs, const std::string& path,
                                               const BalanceReportContent& report)>;

// The command-line tool's commands. Each returns the exit status: 0 done, 1 a file refused or an
// operation failed (the message already on the error stream). They work on the real file system
// unless given another.
class Commands {
  public:
    Commands(std::ostream& out, std::ostream& err, FileSystem* fileSystem = nullptr)
        : out_(out), err_(err), fileSystem_(fileSystem) {}

    int New(const std::string& project);
    int Show(const std::string& project);
    int Format(const std::vector<std::string>& values);

    // 0 when the solution is valid, 1 when it was refused. With `coefficientsFile`, the one-shot
    // solution of the project's initial run from those stored coefficients.
    // `minMax` solves for the smallest largest predicted 1x in place of least squares.
    int Solve(const std::string& project, bool trim, bool json,
              const std::string& coefficientsFile = {}, bool minMax = false);
    // Sets the rotor data of a project (mass, grade, correction radii, ...), its alarm limits or
    // the parties of its printed report, each group without touching the others, and prints the
    // permissible residual unbalance per plane; with nothing to set, prints what is set.
    int Rotor(const RotorRequest& request);
    // Writes the influence coefficients of the project's trial solution, with what they are valid
    // for, to `output`; 1 when there is no valid trial solution or the file cannot be written.
    int Coefficients(const std::string& project, const std::string& output);
    // Solves as Solve does (by min-max with `minMax`), then writes the results report to `output`
    // (default: the project path + ".rpt"), dated `now` (ISO 8601 local time) or the clock.
    // With `pdf`, the printed report goes to that file instead, and the text report only when
    // `output` is given too.
    int Report(const std::string& project, bool trim, const std::string& output,
               const std::string& now, const std::string& pdf = {}, bool minMax = false);
    void SetPdfWriter(PdfReportWriter writer) { pdfWriter_ = std::move(writer); }

    // Processes a file of raw blocks into a run slot (default: the project's current run);
    // `write` saves the run into the project as writing a run does.
    int Process(const std::string& project, const std::string& blocksFile, std::optional<int> slot,
                bool write, bool json);
    // Runs the acquisition cycle on the analyzer asked for until the blocks asked for are
    // processed into the run slot (default: the current run), then prints or writes the run as
    // Process does. 1 when the analyzer failed or stopped first (the project is untouched).
    int Acquire(const AcquireRequest& request);
    // Writes `blocks` blocks of the simulated analyzer for the project's configuration.
    int SimulateBlocks(const std::string& project, const std::string& output, int blocks,
                       const std::string& rotorFile, std::optional<uint64_t> seed);

    // Works a whole balancing job on the simulated analyzer; 0 when both solutions were valid.
    int SimulateJob(const JobRequest& given);

    // Runs one toolkit calculator; 1 when a box refused its value, 2 on wrong usage.
    int Toolkit(const ToolkitRequest& request);

  private:
    std::ostream& out_;
    std::ostream& err_;
    FileSystem* fileSystem_;
    PdfReportWriter pdfWriter_;
};

// The tool's top level: runs one command and turns any fault that escapes it into its message on
// the error stream and the exit status 1, so that no input ends the tool in an abort.
int RunGuarded(std::ostream& err, const std::function<int()>& command);

}  // namespace veltrim::cli
