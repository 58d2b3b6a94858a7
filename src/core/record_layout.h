/*
 * Walks each record field by field, handing the fields to `io`, which stores or loads them. The
 * order of the calls is the file format: only the values are passed, without names or offsets, so
 * adding, dropping or moving a line shifts what follows and existing files are misread. Reserved
 * and spare fields take part for the same reason. The larger setup record is put together from the
 * stamp, channel and analyzer templates.
 */
#pragma once

// The stored field order of every record, written once and used both to write and to read:
// `io` is a ByteWriter or a ByteReader and `r` the record (const when writing).

#include "core/records.h"

namespace veltrim::layout {

// `withSavedAt` is false for the run log, whose stamp ends after the revision, and for the first
// look at a setup, which needs only the version numbers.
template <typename Io, typename Stamp>
void StampFields(Io& io, Stamp& s, bool withSavedAt) {
    io(s.Major);
    io(s.Minor);
    io(s.Revision);
    if (withSavedAt) io(s.SavedAt);
}

template <typename Io, typename Channels>
void ChannelFields(Io& io, Channels& c) {
    io(c.ChannelType);
    io(c.ChannelName);
    io(c.EuPerVolt);
    io(c.PulsesPerRev);
    io(c.MinValue);
    io(c.MaxValue);
    // The labels vary in length, so the offsets of the fields after them depend on the text, and
    // long labels push the end of the setup record towards the run log.
    io(c.Units);
    io(c.GapVolts);
    io(c.RunoutAmplitude);
    io(c.RunoutPhase);
    io(c.MountAngle);
    io(c.FullScaleVolts);
    io(c.TriggerSlope);
    io(c.TriggerVolts);
    io(c.Reserved1);
    io(c.Rotation);
    io(c.Integration);
    io(c.Reserved2);
    io(c.IntegrationUnits);
    io(c.Reserved3);
}

template <typename Io, typename Analyzer>
void AnalyzerFields(Io& io, Analyzer& a) {
    io(a.Averages);
    io(a.BlockSize);
    io(a.AnalysisFrequency);
    io(a.FftWindow);
    io(a.ReservedRate);
    io(a.ReservedLimit);
    io(a.FifoSize);
    io(a.LowCutoffSingle);
    io(a.LowCutoffDouble);
    io(a.PicturePath);
    io(a.CommentInitials);
    io(a.CommentText);
    io(a.CommentDate);
    io(a.InputModule);
    io(a.Reserved1);
}

template <typename Io, typename Setup>
void ProjectSetupFields(Io& io, Setup& s) {
    StampFields(io, s.Stamp, true);
    ChannelFields(io, s.Channels);
    AnalyzerFields(io, s.Analyzer);
    io(s.ReservedTexts);
    io(s.ReservedBlock);
    io(s.Planes.LocationMode);
    io(s.Planes.StartAngle);
    io(s.Planes.LocationCount);
    io(s.Reserved1);
}

template <typename Io, typename Log>
void RunLogFields(Io& io, Log& log) {
    StampFields(io, log.Stamp, false);
    io(log.CurrentRun);
    io(log.ResponseCount);
    io(log.PlaneCount);
    // The loops cover the whole containers, whatever counts were read just before, so a bad count
    // cannot change how many bytes are taken and can be checked afterwards. The headers of all
    // runs come first, then the results of all runs.
    for (auto& h : log.RunHeaders) {
        io(h.AcquiredAt);
        io(h.Milliseconds);
        io(h.Speed);
        io(h.SpeedMin);
        io(h.SpeedMax);
        io(h.Spare);
        io(h.TimeBlockPos);
        io(h.TimeBlockLen);
        io(h.AnalysisFreqAtRun);
        io(h.LastBlockNumber);
        io(h.Reserved1);
    }
    for (auto& run : log.Runs) {
        io(run.Speed);
        io(run.Amp1x);
        io(run.Phase1x);
        io(run.Overall);
        io(run.BlockOverall);
        io(run.MeanVolts);
        io(run.Amp1xMeasured);
        io(run.Phase1xMeasured);
        io(run.WorkingSpare);
        io(run.Reserved1);
    }
    for (auto& plane : log.Planes) {
        io(plane.KeepTrialWeights);
        io(plane.WeightMag);
        io(plane.WeightAngle);
        io(plane.Reserved1);
    }
    io(log.Reserved1);
}

template <typename Io, typename Settings>
void AppSettingsFields(Io& io, Settings& s) {
    StampFields(io, s.Stamp, true);
    io(s.Reserved1);
    io(s.RecentProjects);
}

// The window counts come before the window fields but do not steer them: the fields are stored in
// full at any count, which keeps the record at one size.
template <typename Io, typename Layout>
void WindowLayoutFields(Io& io, Layout& w) {
    StampFields(io, w.Stamp, true);
    io(w.PlotWindowCount);
    io(w.Reserved1);
    io(w.BalanceWindowCount);
    io(w.PictureWindowOpen);
    io(w.CommentsWindowOpen);
    io(w.PlotType);
    io(w.PlotChannel);
    io(w.PlotHeight);
    io(w.PlotWidth);
    io(w.PlotTop);
    io(w.PlotLeft);
    io(w.Reserved2);
    io(w.CascadeTop);
    io(w.Reserved3);
    io(w.CascadeLeft);
    io(w.Reserved4);
    io(w.BalancePlane);
    io(w.BalanceHeight);
    io(w.BalanceWidth);
    io(w.BalanceTop);
    io(w.BalanceLeft);
    io(w.CommentsHeight);
    io(w.CommentsWidth);
    io(w.CommentsTop);
    io(w.CommentsLeft);
    io(w.PictureHeight);
    io(w.PictureWidth);
    io(w.PictureTop);
    io(w.PictureLeft);
    io(w.Colours);
    io(w.ControlHeight);
    io(w.ControlWidth);
    io(w.ControlTop);
    io(w.ControlLeft);
    io(w.Reserved5);
    io(w.LastProjectPath);
}

}  // namespace veltrim::layout
