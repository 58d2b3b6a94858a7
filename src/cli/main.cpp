// veltrim-cli: the engine's project, format, balance and acquisition operations from a shell. Exit
// status: 0 done, 1 a file refused or an operation failed, 2 wrong usage.

#include <CLI/CLI.hpp>
#include <iostream>

#include "cli/commands.h"
#ifdef VELTRIM_PDF_REPORT
#include "report/balance_report_pdf.h"
#endif

// Binds every option to a local variable, parses the command line into them, then runs the one
// chosen command. The parser keeps references to these variables, so they must live until parsing
// is done, and the command reads them afterwards.
int main(int argc, char** argv) {
    CLI::App app{"Veltrim command-line tool"};
    // Exactly one subcommand must be given. That is what lets several of them share variables such
    // as `project`, `json` and `trim`: only one fills them in a run.
    app.require_subcommand(1);

    std::string project;
    bool json = false;
    auto* create = app.add_subcommand("new", "Make a project from the defaults");
    create->add_option("PROJECT", project, "Project path, with or without .vtm")->required();

    auto* show = app.add_subcommand("show", "Print a project's records");
    show->add_option("PROJECT", project, "Project path, with or without .vtm")->required();
    // The flag is required because JSON is the only form Show prints; its value is not passed on.
    show->add_flag("--json", json, "Print as one JSON object")->required();

    // The numbers are kept as typed text, and the formatting takes them as text too.
    std::vector<std::string> values;
    auto* format = app.add_subcommand("format", "Print numbers in the shared display format");
    format->add_option("VALUE", values, "Numbers to format")->required();

    bool trim = false;
    auto* solve = app.add_subcommand("solve", "Compute a project's balance solution");
    solve->add_option("PROJECT", project, "Project path, with or without .vtm")->required();
    solve->add_flag("--trim", trim, "Trim solution against the trim run");
    solve->add_flag("--json", json, "Print as one JSON object");
    // An empty name means no stored coefficients, and Solve then computes from the project's own
    // runs.
    std::string coefficientsFile;
    solve->add_option("--coefficients", coefficientsFile,
                      "One-shot solution of the initial run from a stored coefficient file");
    bool minMax = false;
    solve->add_flag("--minmax", minMax,
                    "Keep the largest predicted 1x smallest instead of least squares");

    // The options write straight into the request. Its optional fields stay unset when an option
    // is missing, so the command can tell "not given" from a value of 0.
    veltrim::cli::RotorRequest rotorRequest;
    auto* rotor = app.add_subcommand(
        "rotor", "Set or show the rotor data its balance quality grade is judged by");
    rotor->add_option("PROJECT", rotorRequest.project, "Project path, with or without .vtm")
        ->required();
    rotor->add_option("--mass", rotorRequest.mass, "The rotor's mass");
    rotor->add_option("--mass-unit", rotorRequest.massUnit, "kg or lb");
    rotor->add_option("--grade", rotorRequest.grade,
                      "Balance quality grade G in mm/s: 0.4, 1, 2.5, 6.3, 16, 40, 100, 250, 630, "
                      "1600 or 4000");
    rotor->add_option("--radius", rotorRequest.radii,
                      "Correction radius in mm: one for every plane, or one per plane (R,R,...)");
    rotor->add_option("--weight-unit", rotorRequest.weightUnits,
                      "g or oz: one for every plane, or one per plane (g,oz,...)");
    rotor->add_option("--bearings", rotorRequest.bearings,
                      "Distances from the centre of mass to bearing A (plane 1) and B: A,B");
    rotor->add_option("--service-speed", rotorRequest.serviceSpeed,
                      "Service speed in RPM (default: the speed the job measured)");
    rotor->add_option("--alarm-limits", rotorRequest.alarmLimits,
                      "Per response channel, the 1x the min-max solution weighs it against");
    // Adds one option per party field, named after the field's key. The request's array is sized
    // from the same table, so index i means the same field in both. An option given as "" sets an
    // empty text, which clears the entry, while one not given stays unset and leaves the kept
    // entry alone.
    for (std::size_t i = 0; i < veltrim::kReportPartyFields.size(); ++i) {
        const veltrim::ReportPartyField& field = veltrim::kReportPartyFields[i];
        rotor->add_option(std::string("--") + field.key, rotorRequest.parties[i],
                          std::string(field.caption) + " on the printed report (\"\" clears it)");
    }
    rotor->add_flag("--json", rotorRequest.json, "Print as one JSON object");

    // `output` is shared by three commands: optional for report, where empty means the default
    // path, but required for coefficients and simulate-blocks. An empty `now` means the clock, and
    // an empty `pdf` means no printed report.
    std::string output, now, pdf;
    auto* report = app.add_subcommand("report", "Write a project's balance results report");
    report->add_option("PROJECT", project, "Project path, with or without .vtm")->required();
    report->add_flag("--trim", trim, "Trim solution against the trim run");
    report->add_option("--output", output, "Report file (default: the project path + .rpt)");
    report->add_option("--now", now, "Report date, YYYY-MM-DDTHH:MM:SS");
    report->add_option("--pdf", pdf,
                       "Write the printed report (with plots and dials) to this PDF file instead");
    report->add_flag("--minmax", minMax,
                     "Keep the largest predicted 1x smallest instead of least squares");

    auto* coefficients =
        app.add_subcommand("coefficients", "Save a project's influence coefficients to a file");
    coefficients->add_option("PROJECT", project, "Project path, with or without .vtm")->required();
    coefficients->add_option("--output", output, "The coefficient file (JSON)")->required();

    std::string blocksFile;
    // Left unset unless --run is given, so that the command can fall back on the project's current
    // run.
    std::optional<int> slot;
    bool write = false;
    auto* process =
        app.add_subcommand("process", "Process a file of raw blocks or a recording into a run");
    process->add_option("PROJECT", project, "Project path, with or without .vtm")->required();
    process
        ->add_option("FILE", blocksFile,
                     "Raw blocks (8 x BlockSize float32 volts each) or a sound file (WAV, W64, "
                     "RF64, FLAC, AIFF)")
        ->required();
    process->add_option("--run", slot, "Run slot (default: the project's current run)");
    process->add_flag("--write", write, "Save the run into the project");
    process->add_flag("--json", json, "Print as one JSON object");

    veltrim::cli::AcquireRequest acquireRequest;
    auto* acquire =
        app.add_subcommand("acquire", "Run the acquisition cycle on an analyzer into a run");
    acquire->add_option("PROJECT", acquireRequest.project, "Project path, with or without .vtm")
        ->required();
    acquire
        ->add_option("--analyzer", acquireRequest.analyzer,
                     "simulated, hardware, sound, sound:PCM, sound:PCM@RATE or recording:FILE")
        ->required();
    acquire->add_option("--channel-map", acquireRequest.channelMap,
                        "Source channel of analyzer channel 1, 2, ... (default 1,2,...,8)");
    acquire->add_option("--coupling", acquireRequest.coupling,
                        "The sound or recording inputs' AC coupling: corner in Hz and order, "
                        "3.2 or 3.2,2 (default none)");
    acquire->add_option("--blocks", acquireRequest.blocks,
                        "Blocks to average (default: the project's averages)");
    acquire->add_option("--run", acquireRequest.slot,
                        "Run slot (default: the project's current run)");
    acquire->add_flag("--write", acquireRequest.write, "Save the run into the project");
    acquire->add_flag("--json", acquireRequest.json, "Print as one JSON object");

    // Used when --blocks is not given; the help text below states the same number and has to be
    // changed with it.
    int blockCount = 10;
    std::string rotorFile;
    std::optional<uint64_t> seed;
    auto* simulate =
        app.add_subcommand("simulate-blocks", "Write blocks of the simulated analyzer");
    simulate->add_option("PROJECT", project, "Project path, with or without .vtm")->required();
    // Positional arguments are filled in the order they are added, so PROJECT has to be added
    // before OUT.
    simulate->add_option("OUT", output, "File for the raw blocks")->required();
    simulate->add_option("--blocks", blockCount, "Number of blocks (default 10)");
    simulate->add_option("--rotor", rotorFile, "Rotor description (JSON)");
    simulate->add_option("--seed", seed, "Seed of the rotor's noise");

    // The defaults that the help texts name, such as 1 plane and 12 positions, are the request's
    // own initial values; change both together.
    veltrim::cli::JobRequest job;
    auto* simulateJob =
        app.add_subcommand("simulate-job", "Work a whole balancing job on the simulated analyzer");
    simulateJob->add_option("--planes", job.planes, "Balance planes (default 1)");
    simulateJob->add_option("--responses", job.responses,
                            "Response channels (default: the planes)");
    // Leaving the weights on is the default, so --keep only states it openly and its variable is
    // not read later. Only --remove changes the job.
    bool keepWeights = false, removeWeights = false;
    auto* keepFlag =
        simulateJob->add_flag("--keep", keepWeights, "Leave the trial weights on (default)");
    auto* removeFlag =
        simulateJob->add_flag("--remove", removeWeights, "Take the trial weights off");
    // Giving both flags is a parse error and ends with exit status 2.
    keepFlag->excludes(removeFlag);
    simulateJob->add_option("--trial-weight", job.trialWeight, "Trial weight at 0 degrees");
    simulateJob->add_option("--seed", job.seed, "Seed of the rotor's noise");
    simulateJob->add_option("--rotor", job.rotorFile, "Rotor description (JSON)");
    simulateJob->add_option("--project", job.project, "Keep the job in this project");
    simulateJob->add_flag("--json", job.json, "Print as one JSON object");
    simulateJob->add_option("--fixed-plane", job.fixedPlane,
                            "Put this plane's weights on fixed positions (default none)");
    simulateJob->add_option("--positions", job.fixedPositions,
                            "Fixed positions of that plane, from 0 degrees (default 12)");
    simulateJob->add_option("--one-shot", job.oneShotFile,
                            "Balance from this stored coefficient file: initial and trim run only");

    veltrim::cli::ToolkitRequest toolkitRequest;
    auto* toolkit = app.add_subcommand("toolkit", "Run one Balance Toolkit calculator");
    toolkit->add_option("CALC", toolkitRequest.calculator, "Calculator routine")->required();
    toolkit->add_option("NAME=VALUE", toolkitRequest.assignments, "Box, selector or setting");
    // Each --vector takes one value, so the words after it are left for the NAME=VALUE list. With
    // "--vector 5@90 --vector 3@180 X=1" there are two rows and one assignment; without the limit
    // X=1 would be taken as a row.
    toolkit->add_option("--vector", toolkitRequest.vectors, "Row W@A of the resultant list")
        ->allow_extra_args(false);
    toolkit->add_flag("--json", toolkitRequest.json, "Print as one JSON object");
    // The footer is built on every start, whichever command is run, because it is set before
    // parsing.
    toolkit->footer(veltrim::cli::ToolkitHelp());

    try {
        // Asking for help also arrives as an exception. The parser's exit prints the help or the
        // error and returns 0 only for the former; its various error codes are all reduced to 2,
        // the tool's status for wrong usage.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? 0 : 2;
    }

    // No file system is given, so the commands work on the real one.
    veltrim::cli::Commands commands(std::cout, std::cerr);
#ifdef VELTRIM_PDF_REPORT
    // Without this call Report refuses --pdf with status 2, since it has no writer.
    commands.SetPdfWriter(veltrim::WriteBalanceReportPdf);
#endif
    // The guard covers the commands only; parse errors are already handled above. The locals are
    // captured by reference, which is fine because the lambda runs before main returns.
    return veltrim::cli::RunGuarded(std::cerr, [&] {
        // A subcommand tests as true once it was parsed. Since exactly one was, the order of these
        // tests does not matter.
        if (*create) return commands.New(project);
        if (*show) return commands.Show(project);
        if (*format) return commands.Format(values);
        if (*solve) return commands.Solve(project, trim, json, coefficientsFile, minMax);
        if (*rotor) return commands.Rotor(rotorRequest);
        if (*coefficients) return commands.Coefficients(project, output);
        if (*report) return commands.Report(project, trim, output, now, pdf, minMax);
        if (*acquire) return commands.Acquire(acquireRequest);
        if (*process) return commands.Process(project, blocksFile, slot, write, json);
        if (*simulateJob) {
            // With --remove the weights come off; with --keep or neither flag `keep` is true.
            job.keep = !removeWeights;
            return commands.SimulateJob(job);
        }
        if (*toolkit) return commands.Toolkit(toolkitRequest);
        if (*simulate) return commands.SimulateBlocks(project, output, blockCount, rotorFile, seed);
        // The parser already demands a subcommand, so this is reached only if one is added above
        // without a line here; it then counts as wrong usage.
        return 2;
    });
}
