#pragma once

// The project's five notes (slot 0 the newest) and the comments window's place in the layout.

#include <array>
#include <string>
#include <string_view>

#include "core/dates.h"
#include "core/records.h"
#include "core/window_rect.h"

namespace veltrim {

// What one grid row shows of a note: an empty date for an empty slot, the fixed texts padded.
struct CommentRow {
    std::string date, initials, text;
    bool operator==(const CommentRow&) const = default;
};

// Pushes the notes down one slot (the oldest drops off) and writes the new one on top, cut to
// the record's lengths. Line breaks are stored as CR LF, whichever form they were typed in; one
// that the cut would split is left out whole.
void AddComment(AnalyzerConfig& analyzer, DayCount now, std::string_view initials,
                std::string_view text);

void DeleteAllComments(AnalyzerConfig& analyzer);

// Rows count from 1 (the newest note) to 5; other rows change nothing. An emptied row stays in
// its place.
void DeleteComment(AnalyzerConfig& analyzer, int row);

// A note moved onto a neighbour changes places with it, so neither is lost; the top row cannot
// move up nor the bottom row down.
void MoveCommentUp(AnalyzerConfig& analyzer, int row);
void MoveCommentDown(AnalyzerConfig& analyzer, int row);

// "dd-mmm-yyyy hh:mm": the date of a note to the minute.
std::string CommentDateText(DayCount date);

std::array<CommentRow, kComments> CommentRows(const AnalyzerConfig& analyzer);

// The caption of the context menu's delete item for a grid row: "Delete Comment  3".
std::string DeleteCommentCaption(int row);

// The rectangle the window opens at: the stored one, with 315 for a negative top or left and
// 6100 x 3100 for a width or height of 0 or less (twips).
WindowRect CommentsWindowRect(const WindowLayout& layout);
void SaveCommentsWindowRect(WindowLayout& layout, const WindowRect& rect);

}  // namespace veltrim
