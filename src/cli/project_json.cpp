/*
 * Builds the JSON tree of a project's records and supplies the float conversion that other
 * commands use for their own JSON. ProjectToJson puts the tree together from helpers that each
 * turn one group of records into an object or array, reading the records without changing them.
 * The ordered JSON type keeps keys in the order written here, so moving a line changes the printed
 * output.
 */
#include "cli/project_json.h"

#include <cmath>
#include <string>

#include "core/codepage.h"
#include "core/json_fields.h"

namespace veltrim::cli {
namespace {

using Json = nlohmann::ordered_json;

// Day 0 stands for no date and prints as null.
Json Date(DayCount date) { return date == 0 ? Json(nullptr) : Json(FormatIsoDate(date)); }

// The length comes from the array's type, so unused entries are printed along with the used ones.
template <typename T, std::size_t N>
Json Floats(const std::array<T, N>& values) {
    Json array = Json::array();
    for (T v : values) array.push_back(Float32(v));
    return array;
}

// The configuration holds one array per property. This gathers entry i of each into one object,
// numbered from 1. Units are converted from code page 1252 because dump throws on text that is not
// valid UTF-8: a degree sign is the single byte B0 there, but C2 B0 in UTF-8.
Json Channel(const ChannelConfig& c, int i) {
    return Json{{"number", i + 1},
                {"type", c.ChannelType[i]},
                {"name", c.ChannelName[i].Trimmed()},
                {"eu_per_volt", c.EuPerVolt[i]},
                {"pulses_per_rev", Float32(c.PulsesPerRev[i])},
                {"min", c.MinValue[i]},
                {"max", c.MaxValue[i]},
                {"units", Cp1252ToUtf8(c.Units[i])},
                {"gap_volts", c.GapVolts[i]},
                {"runout_amplitude", c.RunoutAmplitude[i]},
                {"runout_phase", c.RunoutPhase[i]},
                {"mount_angle", c.MountAngle[i]},
                {"full_scale_volts", c.FullScaleVolts[i]},
                {"trigger_slope", c.TriggerSlope[i]},
                {"trigger_volts", c.TriggerVolts[i]},
                {"rotation", c.Rotation[i]},
                {"integration", c.Integration[i]},
                {"integration_units", c.IntegrationUnits[i]}};
}

Json Analyzer(const AnalyzerConfig& a) {
    Json comments = Json::array();
    // Every comment place is written, filled or not, so a comment's position in the array is its
    // index in the records.
    for (int i = 0; i < kComments; ++i) {
        comments.push_back({{"date", Date(a.CommentDate[i])},
                            {"initials", a.CommentInitials[i].Utf8()},
                            {"text", a.CommentText[i].Utf8()}});
    }
    return Json{{"averages", a.Averages},
                {"block_size", a.BlockSize},
                {"analysis_frequency", a.AnalysisFrequency},
                {"fft_window", a.FftWindow},
                {"fifo_size", a.FifoSize},
                {"low_cutoff_single", Float32(a.LowCutoffSingle)},
                {"low_cutoff_double", Float32(a.LowCutoffDouble)},
                {"picture_path", a.PicturePath.Trimmed()},
                {"input_module", a.InputModule},
                {"comments", comments}};
}

// A run's header and its values lie in two arrays that are paired by slot. The slot is not checked
// here, so the caller must keep it below kRunSlots.
Json Run(const RunLog& log, int slot) {
    const RunHeader& h = log.RunHeaders[slot];
    const BalanceRun& r = log.Runs[slot];
    return Json{{"slot", slot},
                {"acquired_at", Date(h.AcquiredAt)},
                {"milliseconds", h.Milliseconds},
                {"speed", Float32(h.Speed)},
                {"speed_min", Float32(h.SpeedMin)},
                {"speed_max", Float32(h.SpeedMax)},
                {"time_block_pos", h.TimeBlockPos},
                {"time_block_len", h.TimeBlockLen},
                {"analysis_freq_at_run", h.AnalysisFreqAtRun},
                {"last_block_number", h.LastBlockNumber},
                {"amp1x", Floats(r.Amp1x)},
                {"phase1x", Floats(r.Phase1x)},
                {"overall", Floats(r.Overall)},
                {"block_overall", Floats(r.BlockOverall)},
                {"mean_volts", Floats(r.MeanVolts)},
                {"amp1x_measured", Floats(r.Amp1xMeasured)},
                {"phase1x_measured", Floats(r.Phase1xMeasured)}};
}

Json RunLogJson(const RunLog& log) {
    Json runs = Json::array();
    for (int s = 0; s < kRunSlots; ++s) runs.push_back(Run(log, s));
    Json weights = Json::array();
    // All kMaxPlanes planes are listed whatever the project uses; plane_count tells a reader how
    // many count. Planes are numbered from 1, while run slots keep their numbers from 0.
    for (int p = 0; p < kMaxPlanes; ++p) {
        const PlaneTrialWeights& w = log.Planes[p];
        weights.push_back({{"plane", p + 1},
                           {"keep", w.KeepTrialWeights != kFalse},
                           {"magnitude", Floats(w.WeightMag)},
                           {"angle", Floats(w.WeightAngle)}});
    }
    return Json{{"current_run", log.CurrentRun},
                {"response_count", log.ResponseCount},
                {"plane_count", log.PlaneCount},
                {"runs", runs},
                {"trial_weights", weights}};
}

}  // namespace

// JSON has no NaN or infinity, hence null for those. Handing over the float directly would widen
// it to a double, and 0.1 would print as 0.10000000149011612.
Json Float32(float value) {
    return std::isfinite(value) ? Json(json_fields::ShortestFloat(value)) : Json(nullptr);
}

Json ProjectToJson(const GlobalValues& g) {
    const ProjectSetup& s = g.Setup;
    Json channels = Json::array();
    for (int i = 0; i < kChannels; ++i) channels.push_back(Channel(s.Channels, i));
    Json planes = Json::array();
    for (int p = 0; p < kMaxPlanes; ++p) {
        // These objects carry no plane number: the first entry is plane 1.
        planes.push_back({{"location_mode", s.Planes.LocationMode[p]},
                          {"start_angle", Float32(s.Planes.StartAngle[p])},
                          {"location_count", s.Planes.LocationCount[p]}});
    }
    return Json{{"version",
                 {{"major", s.Stamp.Major},
                  {"minor", s.Stamp.Minor},
                  {"revision", s.Stamp.Revision},
                  {"saved_at", FormatIsoDate(s.Stamp.SavedAt)}}},
                {"channels", channels},
                {"analyzer", Analyzer(s.Analyzer)},
                {"planes", planes},
                {"run_log", RunLogJson(g.Log)}};
}

}  // namespace veltrim::cli
