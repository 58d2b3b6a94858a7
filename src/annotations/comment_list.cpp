/*
 * Keeps the notes in three parallel arrays of the configuration, where one slot index joins a
 * note's date, initials and text, so every change to a slot must treat all three alike. Callers
 * count rows from 1, and the functions turn them into slots from 0. The window functions at the
 * end are separate: they read and write the stored rectangle in the layout.
 */
#include "annotations/comment_list.h"

#include <utility>

#include "core/codepage.h"
#include "core/number_format.h"

namespace veltrim {
namespace {

constexpr DayCount kNoDate = 0;
// Dates up to here are taken as never set (a blank slot holds 0).
constexpr DayCount kLatestUnsetDate = 1900;
// 11 characters of date, a space and 5 of time.
constexpr std::size_t kDateToMinute = 17;  // "dd-mmm-yyyy hh:mm"

constexpr int kDefaultTop = 315, kDefaultLeft = 315;
constexpr int kDefaultWidth = 6100, kDefaultHeight = 3100;

bool ValidRow(int row) { return row >= 1 && row <= kComments; }

// A note typed in a plain text box breaks lines with LF alone; the stored form is CR LF.
std::string WithCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An LF that already follows a CR is left alone, so "a\nb" grows to four characters and
        // "a\r\nb" is unchanged.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

// A cut through the middle of a CR LF would store a lone CR: the break goes as a whole.
std::string CutBeforeSplitLineBreak(std::string cp1252, std::size_t length) {
    // The size test comes first, so that index length exists. With a length of 91, a CR at index
    // 90 and its LF at 91 leave 90 characters. Other texts pass unchanged, even when longer than
    // the length.
    if (cp1252.size() > length && cp1252[length - 1] == '\r' && cp1252[length] == '\n') {
        cp1252.resize(length - 1);
    }
    return cp1252;
}

void ClearSlot(AnalyzerConfig& a, std::size_t slot) {
    a.CommentDate[slot] = kNoDate;
    a.CommentInitials[slot] = {};
    a.CommentText[slot] = {};
}

void SwapSlots(AnalyzerConfig& a, std::size_t first, std::size_t second) {
    std::swap(a.CommentDate[first], a.CommentDate[second]);
    std::swap(a.CommentInitials[first], a.CommentInitials[second]);
    std::swap(a.CommentText[first], a.CommentText[second]);
}

}  // namespace

void AddComment(AnalyzerConfig& a, DayCount now, std::string_view initials, std::string_view text) {
    // Runs from the last slot down, so each note is copied before it is overwritten; going upwards
    // would spread the newest note over every slot.
    for (std::size_t slot = kComments - 1; slot > 0; --slot) {
        a.CommentDate[slot] = a.CommentDate[slot - 1];
        a.CommentInitials[slot] = a.CommentInitials[slot - 1];
        a.CommentText[slot] = a.CommentText[slot - 1];
    }
    a.CommentDate[0] = now;
    a.CommentInitials[0].Assign(initials);
    FixedText<91>& stored = a.CommentText[0];
    // The line breaks and the code page come before the cut because the limit counts stored bytes:
    // an é is two bytes in UTF-8 but one in code page 1252.
    stored.AssignBytes(
        CutBeforeSplitLineBreak(Utf8ToCp1252(WithCrLf(text)), stored.Bytes().size()));
}

void DeleteAllComments(AnalyzerConfig& a) {
    for (std::size_t slot = 0; slot < kComments; ++slot) ClearSlot(a, slot);
}

void DeleteComment(AnalyzerConfig& a, int row) {
    if (ValidRow(row)) ClearSlot(a, std::size_t(row - 1));
}

void MoveCommentUp(AnalyzerConfig& a, int row) {
    if (ValidRow(row) && row > 1) SwapSlots(a, std::size_t(row - 1), std::size_t(row - 2));
}

void MoveCommentDown(AnalyzerConfig& a, int row) {
    // Row 4 swaps slots 3 and 4. The last row is excluded because its neighbour would lie past the
    // arrays.
    if (ValidRow(row) && row < kComments) SwapSlots(a, std::size_t(row - 1), std::size_t(row));
}

std::string CommentDateText(DayCount date) {
    return FormatReportDate(date).substr(0, kDateToMinute);
}

std::array<CommentRow, kComments> CommentRows(const AnalyzerConfig& a) {
    std::array<CommentRow, kComments> rows;
    for (std::size_t slot = 0; slot < kComments; ++slot) {
        const DayCount date = a.CommentDate[slot];
        // Only the date is blanked for an unset slot; initials and text are shown as stored.
        rows[slot] = {date > kLatestUnsetDate ? CommentDateText(date) : std::string(),
                      a.CommentInitials[slot].Utf8(), a.CommentText[slot].Utf8()};
    }
    return rows;
}

// The literal ends in one space; the second one in the caption comes from Str.
std::string DeleteCommentCaption(int row) { return "Delete Comment " + Str(row); }

WindowRect CommentsWindowRect(const WindowLayout& layout) {
    const StoredRect stored = UsableParts(
        {layout.CommentsTop, layout.CommentsLeft, layout.CommentsWidth, layout.CommentsHeight});
    // Each part falls back separately: a stored width of 5000 with a height of 0 opens at 5000 x
    // 3100.
    return {stored.top.value_or(kDefaultTop), stored.left.value_or(kDefaultLeft),
            stored.width.value_or(kDefaultWidth), stored.height.value_or(kDefaultHeight)};
}

void SaveCommentsWindowRect(WindowLayout& layout, const WindowRect& rect) {
    // Stored as given; unusable values are sorted out when the rectangle is read.
    layout.CommentsTop = rect.top;
    layout.CommentsLeft = rect.left;
    layout.CommentsWidth = rect.width;
    layout.CommentsHeight = rect.height;
}

}  // namespace veltrim
