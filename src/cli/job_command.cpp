// The simulate-job command: a whole balancing job on the simulated analyzer, without windows.

#include <unistd.h>

#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "acquisition/rotor_file.h"
#include "cli/commands.h"
#include "cli/project_json.h"
#include "cli/session.h"
#include "core/number_format.h"
#include "job/simulated_job.h"

namespace veltrim::cli {
namespace {

using Json = nlohmann::ordered_json;

Json Polar(PolarVector v) {
    return {{"magnitude", Float32(v.magnitude)}, {"angle", Float32(v.angle)}};
}

Json SolutionJson(const std::vector<JobPlaneResult>& planes) {
    Json out = Json::array();
    for (std::size_t p = 0; p < planes.size(); ++p) {
        const JobPlaneResult& r = planes[p];
        // Plane numbers are shown from 1, so entry 0 is plane 1. A plane without fixed positions
        // gets a null split.
        out.push_back({{"plane", p + 1},
                       {"correction", Polar(r.correction)},
                       {"split", r.fixed ? Json{{"low", Polar(r.low)}, {"high", Polar(r.high)}}
                                         : Json(nullptr)}});
    }
    return out;
}

Json ResultJson(const SimulatedJobOptions& options, const SimulatedJobResult& result) {
    Json runs = Json::array();
    for (const JobRun& run : result.runs) {
        Json amplitudes = Json::array(), phases = Json::array();
        for (float a : run.amp1x) amplitudes.push_back(Float32(a));
        for (float p : run.phase1x) phases.push_back(Float32(p));
        runs.push_back({{"slot", run.slot},
                        {"speed", Float32(run.speed)},
                        {"amp1x", amplitudes},
                        {"phase1x", phases}});
    }
    Json out = {{"planes", options.planes}, {"responses", options.responses}, {"runs", runs}};
    // A one-shot job hands back its only solution in trialSolution. It goes out under a key of its
    // own, and the trim solution is left out.
    if (options.oneShot) {
        out["one_shot_solution"] = SolutionJson(result.trialSolution);
    } else {
        out["trial_solution"] = SolutionJson(result.trialSolution);
        out["trim_solution"] = SolutionJson(result.trimSolution);
    }
    // The reduction is a fraction here, while PrintResult shows it in percent: 0.873 in the JSON
    // is 87.3 % in the text.
    out["reduction"] = result.reduction;
    return out;
}

void PrintResult(std::ostream& out, const SimulatedJobOptions& options,
                 const SimulatedJobResult& result) {
    // The text shows each plane's whole correction only; the low and high weights of a plane on
    // fixed positions appear in the JSON alone.
    auto print = [&](const char* title, const std::vector<JobPlaneResult>& planes) {
        out << title << '\n';
        for (std::size_t p = 0; p < planes.size(); ++p) {
            out << "  Plane " << p + 1 << ": " << FormatValue(planes[p].correction.magnitude)
                << " @ " << FormatAngleInText(planes[p].correction.angle) << "°\n";
        }
    };
    if (options.oneShot) {
        print("One-shot solution (weight @ angle)", result.trialSolution);
    } else {
        print("Trial solution (weight @ angle)", result.trialSolution);
        print("Trim solution (weight @ angle)", result.trimSolution);
    }
    out << "Vibration reduced by " << FormatPattern(result.reduction * 100, "#0.0") << " %\n";
}

}  // namespace

// Settles the coefficient file, the option checks and the rotor before it makes a directory or
// takes a hold, so a refused request leaves nothing behind. Then it runs the job and prints the
// result.
int Commands::SimulateJob(const JobRequest& given) {
    // A one-shot job takes its planes and response channels from the coefficient file.
    JobRequest request = given;
    std::optional<StoredCoefficients> stored;
    if (!request.oneShotFile.empty()) {
        std::string error;
        stored = ReadStoredCoefficientsFile(request.oneShotFile, error);
        if (!stored) {
            err_ << error << '\n';
            return 1;
        }
        // These replace what was asked for: a file with 2 planes and 3 channels gives a job of 2
        // and 3 even if other numbers were typed. The range checks below then apply to the file's
        // numbers as well.
        request.planes = stored->planes;
        request.responses = int(stored->channels.size());
    }
    // The channel limit also bounds the planes, since the next check demands at least one response
    // channel per plane.
    if (request.planes < 1 || request.planes > kMaxResponseChannels) {
        err_ << "The number of planes must be 1 to " << kMaxResponseChannels << ".\n";
        return 2;
    }
    // Without a number of its own the job gets one channel per plane: 2 planes give 2 channels,
    // and asking for 1 is refused.
    const int responses = request.responses.value_or(request.planes);
    if (responses < request.planes || responses > kMaxResponseChannels) {
        err_ << "The number of response channels must be " << request.planes << " to "
             << kMaxResponseChannels << ".\n";
        return 2;
    }
    // The weight is stored as a 32-bit float; 0 or less would silently mean the suggested one.
    if (request.trialWeight &&
        !(*request.trialWeight > 0 && *request.trialWeight <= std::numeric_limits<float>::max())) {
        // NaN ends up here too: it fails the comparison with 0, and the negation turns that into a
        // refusal. Infinity fails the upper bound.
        err_ << "The trial weight " << *request.trialWeight
             << " is not a number above 0 that a project can store.\n";
        return 2;
    }
    // Plane 0 means no fixed plane, and then the number of positions is not checked.
    if (request.fixedPlane != 0 && (request.fixedPlane < 1 || request.fixedPlane > request.planes ||
                                    request.fixedPositions < kMinFixedPositions ||
                                    request.fixedPositions > kMaxFixedPositions)) {
        err_ << "The fixed plane must be 1 to " << request.planes << " with " << kMinFixedPositions
             << " to " << kMaxFixedPositions << " positions.\n";
        return 2;
    }
    SimulatedJobOptions options;
    options.planes = request.planes;
    options.fixedPlane = request.fixedPlane;
    options.fixedPositions = request.fixedPositions;
    options.responses = responses;
    options.keep = request.keep;
    // A weight that was not given is passed on as 0, which stands for the suggested one.
    options.trialWeight = request.trialWeight.value_or(0);
    options.oneShot = stored;
    if (request.rotorFile.empty()) {
        options.rotor = BuiltInRotor();
        // Only the built-in rotor is fitted to the number of planes; a rotor from a file is taken
        // as described there.
        KeepUnbalanceInPlanes(options.rotor, request.planes);
    } else {
        std::string error;
        std::optional<RotorModel> rotor = ReadRotorFile(request.rotorFile, error);
        if (!rotor) {
            err_ << error << '\n';
            return 1;
        }
        options.rotor = *rotor;
    }
    // Applied after the rotor is chosen, so a given seed replaces the built-in one and the one
    // from a file alike.
    if (request.seed) options.rotor.Seed = *request.seed;

    // Stays empty for a named project; the clean-up after the job relies on that to tell the two
    // cases apart.
    std::filesystem::path scratch;
    if (request.project.empty()) {
        std::error_code ignored;
        // The process id keeps two jobs that run at the same time in separate directories. The
        // error codes are there so that these calls do not throw.
        scratch = std::filesystem::temp_directory_path(ignored) /
                  ("veltrim-job-" + std::to_string(::getpid()));
        std::filesystem::create_directories(scratch, ignored);
        options.projectPath = (scratch / "job").string();
    } else {
        options.projectPath = ProjectPathOf(request.project);
    }
    PosixFileSystem posix;
    FileSystem& fs = fileSystem_ ? *fileSystem_ : posix;
    // The job saves its project again and again: held for the whole job.
    ProjectHold hold;
    // The scratch project is private to this process and needs no hold. For a named one the hold
    // comes before the check for an existing file, so another holder cannot make the project in
    // between.
    if (!request.project.empty() && !HoldForWriting(hold, options.projectPath + ".vtm", err_)) {
        return 1;
    }
    if (fs.Exists(options.projectPath + ".vtm")) {
        err_ << "The project " << options.projectPath << ".vtm already exists.\n";
        return 1;
    }
    SystemClock clock;
    const SimulatedJobResult result = RunSimulatedJob(options, fs, clock);
    // The result is already in memory, so the files can go before it is printed. A named project
    // is kept.
    if (!scratch.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }
    // Messages and result are printed even when the job failed; only the exit status tells the
    // difference.
    for (const std::string& message : result.messages) err_ << message << '\n';
    if (request.json) {
        out_ << ResultJson(options, result).dump(2) << '\n';
    } else {
        PrintResult(out_, options, result);
    }
    // A job that ran to its end but could not be saved still counts as failed.
    return result.completed && result.saved ? 0 : 1;
}

}  // namespace veltrim::cli
