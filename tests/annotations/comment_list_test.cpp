// The comment list: five notes with the newest on top, cut to the record's lengths, deleted and
// moved in place, the grid's texts and the window's opening rectangle.

#include "annotations/comment_list.h"

#include <gtest/gtest.h>

#include <string>

using namespace veltrim;

namespace {

// 45000 days after 30 Dec 1899: 1 Jan 2023 is day 44927, + 31 (Jan) + 28 (Feb) + 14 = 15 Mar.
constexpr DayCount kNoonMar15 = 45000.5;
const std::string kNoonMar15Text = "15-Mar-2023 12:00";

std::string Padded(const std::string& text, std::size_t length) {
    return text + std::string(length - text.size(), ' ');
}

// Five notes "n1".."n5" from the top, by "A1".."A5", a day apart.
AnalyzerConfig FiveNotes() {
    AnalyzerConfig a;
    for (int k = 5; k >= 1; --k) {
        AddComment(a, kNoonMar15 + 5 - k, "A" + std::to_string(k), "n" + std::to_string(k));
    }
    return a;
}

std::string Text(const AnalyzerConfig& a, int slot) { return a.CommentText[slot].Trimmed(); }

TEST(CommentList, AddingASixthNoteDropsTheOldestAndKeepsTheNewestOnTop) {
    AnalyzerConfig a = FiveNotes();
    AddComment(a, kNoonMar15 + 10, "A6", "n6");
    // n6 on top, then n1..n4 one row lower than before; n5, the oldest, is gone.
    for (int slot = 0; slot < kComments; ++slot) {
        const std::string k = std::to_string(slot == 0 ? 6 : slot);
        EXPECT_EQ(Text(a, slot), "n" + k) << slot;
        EXPECT_EQ(a.CommentInitials[slot].Trimmed(), "A" + k) << slot;
        // n6 was written at +10, n1..n4 at +4..+1 and keep their dates.
        EXPECT_EQ(a.CommentDate[slot], kNoonMar15 + (slot == 0 ? 10 : 5 - slot)) << slot;
    }
}

TEST(CommentList, EmptyBoxesStillGiveADatedNote) {
    AnalyzerConfig a;
    AddComment(a, kNoonMar15, "", "");
    const CommentRow top = CommentRows(a)[0];
    EXPECT_EQ(top, (CommentRow{kNoonMar15Text, "   ", std::string(91, ' ')}));
}

TEST(CommentList, InitialsAndTextAreCutToTheRecordsLengthInItsCodePage) {
    struct Case {
        const char* what;
        std::string initials, text, storedInitials, storedText;
    };
    const std::string hundred = std::string(60, 'x') + std::string(40, 'y');
    // 91 e-acutes are 182 bytes of UTF-8 but 91 of the record's single-byte code page: all stay.
    std::string accents;
    for (int k = 0; k < 95; ++k) accents += "\xC3\xA9";
    std::string accents91;
    for (int k = 0; k < 91; ++k) accents91 += "\xC3\xA9";
    const Case cases[] = {
        {"four letters keep three", "ABCD", "t", "ABC", Padded("t", 91)},
        {"100 characters keep 91", "AB", hundred, "AB ",
         std::string(60, 'x') + std::string(31, 'y')},
        {"umlauts count one each", "\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F", "t",
         "\xC3\x84\xC3\x96\xC3\x9C", Padded("t", 91)},
        {"accents count one each", "A", accents, "A  ", accents91},
    };
    for (const Case& c : cases) {
        AnalyzerConfig a;
        AddComment(a, kNoonMar15, c.initials, c.text);
        EXPECT_EQ(a.CommentInitials[0].Utf8(), c.storedInitials) << c.what;
        EXPECT_EQ(a.CommentText[0].Utf8(), c.storedText) << c.what;
    }
}

TEST(CommentList, LineBreaksAreStoredAsCrLf) {
    struct Case {
        std::string typed, stored;
    };
    const Case cases[] = {
        {"first\nsecond\n", "first\r\nsecond\r\n"},
        {"\nafter a break", "\r\nafter a break"},
        {"already\r\nCR LF", "already\r\nCR LF"},
        // Byte 91 would be the CR of a break: the break goes whole, nothing half of it stays.
        {std::string(90, 'x') + "\nmore", std::string(90, 'x')},
        {std::string(89, 'x') + "\nmore", std::string(89, 'x') + "\r\n"},
    };
    for (const Case& c : cases) {
        AnalyzerConfig a;
        AddComment(a, kNoonMar15, "AB", c.typed);
        EXPECT_EQ(Text(a, 0), c.stored) << c.typed;
    }
}

TEST(CommentList, DateCellIsEmptyUpToDay1900AndShownToTheMinuteAfter) {
    struct Case {
        DayCount date;
        std::string shown;
    };
    // Day 1828 is 1 Jan 1905 (1900: 365 days from day 2, then 1901-1903, and 1904 leap): day
    // 1901 is 73 days on, 15 Mar 1905; a quarter day is 06:00. 0.75 day and 59 s is 18:00:59.
    const Case cases[] = {
        {0, ""},
        {1900, ""},
        {1901.25, "15-Mar-1905 06:00"},
        {kNoonMar15, kNoonMar15Text},
        {45000.75 + 59.0 / 86400, "15-Mar-2023 18:00"},
    };
    for (const Case& c : cases) {
        AnalyzerConfig a;
        a.CommentDate[2] = c.date;
        EXPECT_EQ(CommentRows(a)[2].date, c.shown) << c.date;
    }
}

TEST(CommentList, DeleteAllLeavesFiveEmptyRows) {
    AnalyzerConfig a = FiveNotes();
    DeleteAllComments(a);
    for (const CommentRow& row : CommentRows(a)) {
        EXPECT_EQ(row, (CommentRow{"", "   ", std::string(91, ' ')}));
    }
    EXPECT_EQ(a, AnalyzerConfig{});
}

TEST(CommentList, DeletingRowTwoLeavesAnEmptyRowBetweenOneAndThree) {
    AnalyzerConfig a = FiveNotes();
    DeleteComment(a, 2);
    EXPECT_EQ(Text(a, 0), "n1");
    EXPECT_EQ(Text(a, 1), "");
    EXPECT_EQ(a.CommentDate[1], 0);
    EXPECT_EQ(a.CommentInitials[1].Trimmed(), "");
    EXPECT_EQ(Text(a, 2), "n3");
    EXPECT_EQ(Text(a, 4), "n5");
}

TEST(CommentList, RowsOutsideOneToFiveChangeNothing) {
    const AnalyzerConfig before = FiveNotes();
    for (int row : {-1, 0, 6}) {
        AnalyzerConfig a = before;
        DeleteComment(a, row);
        MoveCommentUp(a, row);
        MoveCommentDown(a, row);
        EXPECT_EQ(a, before) << row;
    }
}

TEST(CommentList, MovingSwapsWithTheNeighbourSoNoNoteIsLost) {
    struct Case {
        const char* what;
        void (*move)(AnalyzerConfig&, int);
        int row;
        const char* order;  // the texts of rows 1..5 afterwards, "-" for an empty row
    };
    const Case cases[] = {
        {"up from row 1 stays", MoveCommentUp, 1, "12345"},
        {"down from row 5 stays", MoveCommentDown, 5, "12345"},
        {"up from row 2", MoveCommentUp, 2, "21345"},
        {"up from row 5", MoveCommentUp, 5, "12354"},
        {"down from row 1", MoveCommentDown, 1, "21345"},
        {"down from row 4", MoveCommentDown, 4, "12354"},
    };
    for (const Case& c : cases) {
        AnalyzerConfig a = FiveNotes();
        c.move(a, c.row);
        // Each note moves whole: its initials and date go with its text.
        for (int slot = 0; slot < kComments; ++slot) {
            const std::string k(1, c.order[slot]);
            EXPECT_EQ(Text(a, slot), "n" + k) << c.what << " " << slot;
            EXPECT_EQ(a.CommentInitials[slot].Trimmed(), "A" + k) << c.what << " " << slot;
            EXPECT_EQ(a.CommentDate[slot], kNoonMar15 + 5 - std::stoi(k)) << c.what << " " << slot;
        }
    }
}

TEST(CommentList, MovingOntoAnEmptyRowLeavesTheOldRowEmpty) {
    AnalyzerConfig a = FiveNotes();
    DeleteComment(a, 2);
    MoveCommentUp(a, 3);  // n3 into the gap at row 2, row 3 empty now
    EXPECT_EQ(Text(a, 1), "n3");
    EXPECT_EQ(a.CommentDate[1], kNoonMar15 + 2);  // n3 was written at +2 and keeps its date
    EXPECT_EQ(Text(a, 2), "");
    EXPECT_EQ(a.CommentDate[2], 0);
    MoveCommentDown(a, 1);  // n1 down onto n3: they change places
    EXPECT_EQ(Text(a, 0), "n3");
    EXPECT_EQ(Text(a, 1), "n1");
}

TEST(CommentList, DeleteCaptionPutsABlankForTheSignBeforeTheRow) {
    EXPECT_EQ(DeleteCommentCaption(1), "Delete Comment  1");
    EXPECT_EQ(DeleteCommentCaption(3), "Delete Comment  3");
    EXPECT_EQ(DeleteCommentCaption(5), "Delete Comment  5");
}

TEST(CommentList, OpeningRectangleFillsInWhatTheLayoutCannotGive) {
    struct Case {
        const char* what;
        WindowRect stored, opened;  // top, left, width, height in twips
    };
    const Case cases[] = {
        {"a new layout", {0, 0, 0, 0}, {0, 0, 6100, 3100}},
        {"negative top and left", {-15, -1, 7000, 4000}, {315, 315, 7000, 4000}},
        {"negative width and height", {30, 45, -1, -300}, {30, 45, 6100, 3100}},
        {"all usable", {600, 900, 7500, 2600}, {600, 900, 7500, 2600}},
    };
    for (const Case& c : cases) {
        WindowLayout layout;
        layout.CommentsTop = c.stored.top;
        layout.CommentsLeft = c.stored.left;
        layout.CommentsWidth = c.stored.width;
        layout.CommentsHeight = c.stored.height;
        const WindowRect opened = CommentsWindowRect(layout);
        EXPECT_EQ(opened.top, c.opened.top) << c.what;
        EXPECT_EQ(opened.left, c.opened.left) << c.what;
        EXPECT_EQ(opened.width, c.opened.width) << c.what;
        EXPECT_EQ(opened.height, c.opened.height) << c.what;
    }
}

TEST(CommentList, SavedRectangleGoesToTheCommentsFieldsOnly) {
    WindowLayout layout;
    layout.PictureTop = 99;
    SaveCommentsWindowRect(layout, {150, 300, 6000, 3000});
    EXPECT_EQ(layout.CommentsTop, 150);
    EXPECT_EQ(layout.CommentsLeft, 300);
    EXPECT_EQ(layout.CommentsWidth, 6000);
    EXPECT_EQ(layout.CommentsHeight, 3000);
    EXPECT_EQ(layout.PictureTop, 99);
    EXPECT_EQ(CommentsWindowRect(layout).top, 150);
}

}  // namespace
