#pragma once

// What the printed balance report holds, decided without any window or printer: its texts in
// UTF-8, its tables, the points of each polar plot and each plane's dial. A painter only lays
// these out on pages.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "balance/balance_calcs.h"
#include "core/dates.h"
#include "core/global_values.h"
#include "display/plot_rules.h"
#include "weights/balance_weights_rules.h"

namespace veltrim {

struct ReportTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};

// One run's 1x on a polar plot, in the plot's own units (x right, y up).
struct PolarMark {
    std::string label;  // "Init", "TRun 1", "Trim", "Predicted"
    PlotPoint at;
};

// The 1x of one response channel over the written runs, oriented as the plot windows orient it.
struct PolarPlotContent {
    std::string title;                     // "Ch 2  Outboard  (mils)"
    double radius = 1;                     // the outer edge, in the channel's units
    std::vector<double> rings;             // ring radii
    std::string division;                  // "0.5 mils/div"
    std::vector<std::string> phaseLabels;  // "0°", "90°", "180°", "270°"
    std::vector<double> phaseDirections;   // where each label lies, degrees counter-clockwise
    std::vector<PolarMark> runs;
    std::optional<PolarMark> predicted;  // the 1x expected once the correction is mounted
};

// One plane's trial weights: every entry, their resultant, and whether they stay on the rotor.
struct PlaneTrialContent {
    int plane = 1;
    std::string title;                 // "Balance Plane 1  (any location): trial weights left on"
    std::vector<std::string> entries;  // "Trial weight 1:  1.000 g @ 000°", in entry order
    std::string effective;             // "Effective trial weight:  1.000 g @ 000°"
};

// One plane's weights once the job is done: the trial weights kept and every correction
// mounted, weight by weight, or position by position on fixed positions, and their resultant.
struct PlaneClosingContent {
    int plane = 1;
    std::string title;  // "Balance Plane 1  (any location)"
    ReportTable weights;
    std::string resultant;  // "Resultant of the weights on the plane:  1.000 g @ 000°"
};

// One plane of the solution, with its dial as the balance weights window draws it.
struct PlaneSolutionContent {
    int plane = 1;
    std::string correction;            // "6.373 g @ 036°"
    std::vector<std::string> mounted;  // the weights to mount: the correction or its split
    // Where the weights to mount go, in words: "beside the trial weights, which stay on" or
    // "instead of the trial weights, which come off".
    std::string mountNote;
    bool trialWeightsRemoved = false;  // the dial draws them dashed
    std::string confidence;            // "95 % confidence: ± 0.56 @ ± 3.1°", empty: not told
    std::string location;              // "Any location" or "Fixed: 12 positions from 0°"
    DialScale scale;
    DialPointers pointers{};
};

// One solution of the job: its weights per plane, coefficients, warnings and prediction.
struct SolutionContent {
    std::string title;  // "Trial Balance Solution", "Trim Balance Solution", "One-Shot ..."
    bool valid = false;
    std::vector<PlaneSolutionContent> planes;
    std::vector<std::string> influence;  // "Plane 1:  0.1234 @ 045°   ..."
    std::vector<std::string> warnings;
    std::vector<std::string> predicted;
    std::string method;  // "Least Squares" or "Min-Max"; empty where only one answer exists
    std::string peak;    // "Largest predicted 1x: 0.146"
    // "Alarm limits in use. Largest 1x over its limit: ..."; empty without alarm limits.
    std::string limitShares;
};

struct BalanceReportContent {
    std::string projectName;
    std::string machine;  // from the report's parties, for every page's header; empty: not told
    std::string printed;  // when it was printed, set by the caller; empty: not told
    std::vector<std::string> parties;  // "Customer: ...", "Site: ...", "Machine: ... (tag ...)"
    std::vector<std::string> header;   // "Last run: ...", "Analyzer: ...", "Technician: ..."
    std::string picturePath;           // empty: no machine picture
    std::vector<std::string> configuration;
    ReportTable runs;
    std::vector<PlaneTrialContent> trialWeights;
    // Under the runs: "Analyzer of Init: Sound device hw:1 at 48000 Hz", one line per written
    // run, as the run recorded it when it was written ("not recorded" where it has no record).
    std::vector<std::string> runAnalyzers;
    std::vector<PolarPlotContent> plots;
    // The trial solution and, once the trim run is written, the trim solution; a one-shot
    // solution when that is the one shown. One entry, not valid, when there is none.
    std::vector<SolutionContent> solutions;
    std::vector<std::string> reduction;        // empty: no trim run
    std::vector<std::string> quality;          // the balance quality; empty without rotor data
    std::vector<PlaneClosingContent> closing;  // what stays on the rotor, per plane
    std::vector<std::string> comments;  // "02-Jan-2026 03:04:05  ABC  text", as the text report
    // Who signs: "Technician" and "Customer", each with the name when it is known.
    std::vector<std::pair<std::string, std::string>> signatures;
};

// The report of the job in `g`. The solution `calcs` holds (the one the windows show) is
// reported as it is; the other of trial and trim is solved aside from the written runs, so
// nothing the windows show changes. The analyzer it names is the one each run recorded, never
// the one in use when the report is made.
BalanceReportContent MakeBalanceReportContent(const GlobalValues& g, const BalanceCalcs& calcs);

// The run slot's name on the report: "Init", "TRun k", "Trim".
std::string RunSlotLabel(const GlobalValues& g, int slot);

// "mils pk-pk": a channel's unit and how its readings are detected.
std::string VibrationUnit(const GlobalValues& g, int channel);

// "Ch 2: 5.000 -> 0.500 mils pk-pk (90.0 % less)": initial and trim 1x of `channel` and the
// reduction.
std::string ReductionLine(const GlobalValues& g, int channel);

}  // namespace veltrim
