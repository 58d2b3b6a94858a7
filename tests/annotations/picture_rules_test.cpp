// The machine picture's rules without files: which file the project names and whether it is
// there, the messages, the path as it is stored, the window's rectangle and the dialog's folder.

#include "annotations/picture_rules.h"

#include <gtest/gtest.h>

#include <set>

namespace veltrim {
namespace {

// A file system holding just the files a test names.
class NamedFiles : public PosixFileSystem {
  public:
    explicit NamedFiles(std::set<std::string> names) : names_(std::move(names)) {}
    bool Exists(const std::string& path) const override { return names_.count(path) > 0; }

  private:
    std::set<std::string> names_;
};

AnalyzerConfig WithPath(const std::string& path) {
    AnalyzerConfig analyzer;
    analyzer.PicturePath.Assign(path);
    return analyzer;
}

TEST(PictureRules, StoredPathLosesOnlyItsTrailingPadding) {
    EXPECT_EQ(StoredPicturePath(WithPath("/jobs/pump 2/view.jpg")), "/jobs/pump 2/view.jpg");
    EXPECT_EQ(StoredPicturePath(WithPath("  /jobs/view.jpg   ")), "  /jobs/view.jpg");
    EXPECT_EQ(StoredPicturePath(AnalyzerConfig{}), "");
}

TEST(PictureRules, StateOfTheStoredFile) {
    const NamedFiles fs({"/jobs/view.jpg"});
    struct Case {
        const char* stored;
        PictureFileState state;
    } cases[] = {
        {"", PictureFileState::None},
        {"      ", PictureFileState::None},  // a blank path names nothing, not a missing file
        {"/jobs/view.jpg", PictureFileState::Present},
        {"/jobs/view.jpg    ", PictureFileState::Present},  // found after the padding goes
        {"/jobs/gone.jpg", PictureFileState::Missing},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StoredPictureState(WithPath(c.stored), fs), c.state) << '"' << c.stored << '"';
    }
}

TEST(PictureRules, MessagesBreakLinesWithCrLfAndNameTheFile) {
    EXPECT_EQ(kMissingPictureMessage,
              "The previously defined Machine Graphic\r\nPicture File does not exist.");
    EXPECT_EQ(UnreadablePictureMessage("/jobs/notes.jpg"),
              "The Machine Graphic file\r\n/jobs/notes.jpg\r\ncannot be read as a picture.");
    EXPECT_NE(UnstorablePictureMessage("/jobs/a.jpg").find("\r\n/jobs/a.jpg\r\n"),
              std::string::npos);
}

TEST(PictureRules, PathFitsWhenItComesBackFromTheRecordUnchanged) {
    const std::string slash255 = "/" + std::string(250, 'p') + ".jpg";  // 1 + 250 + 4 = 255
    const std::string slash256 = "/" + std::string(251, 'p') + ".jpg";  // 256: the cut loses 'g'
    // "é" is two UTF-8 bytes but one Windows-1252 character: 1 + 249 + 1 + 4 = 255 characters.
    const std::string accented255 = "/" + std::string(249, 'p') + "\xC3\xA9" + ".jpg";
    struct Case {
        std::string path;
        bool fits;
    } cases[] = {
        {"/jobs/view.jpg", true},
        {slash255, true},
        {slash256, false},
        {accented255, true},
        {"/jobs/\xE2\x82\xAC 5.bmp", true},  // the euro sign is in the code page (0x80)
        {"/jobs/\xE8\xB7\xAF.jpg", false},   // a CJK character would come back as '?'
        {"/jobs/view.jpg ", false},          // the trailing blank would be trimmed away
        {"/jobs/what?.jpg", true},           // a real '?' is kept as it is
    };
    for (const Case& c : cases) EXPECT_EQ(PicturePathFits(c.path), c.fits) << c.path;
}

TEST(PictureRules, SettingAndClearingThePath) {
    AnalyzerConfig analyzer;
    SetPicturePath(analyzer, "/jobs/view.bmp");
    EXPECT_EQ(StoredPicturePath(analyzer), "/jobs/view.bmp");
    // "/jobs/view.bmp" is 14 characters; the rest of the 255 are blanks.
    EXPECT_EQ(analyzer.PicturePath.Bytes()[13], 'p');
    EXPECT_EQ(analyzer.PicturePath.Bytes()[14], ' ');
    EXPECT_EQ(analyzer.PicturePath.Bytes()[254], ' ');

    SetPicturePath(analyzer, "/b.jpg");  // a shorter path leaves nothing of the longer one
    EXPECT_EQ(StoredPicturePath(analyzer), "/b.jpg");

    ClearPicturePath(analyzer);
    EXPECT_EQ(analyzer.PicturePath.Utf8(), std::string(255, ' '));
    // Even where an empty name counted as a file, a cleared path names none.
    EXPECT_EQ(StoredPictureState(analyzer, NamedFiles({""})), PictureFileState::None);
}

TEST(PictureRules, WindowRectTakesOnlyThePartsInRange) {
    struct Case {
        WindowRect stored;  // top, left, width, height in twips
        std::optional<int32_t> top, left, width, height;
    } cases[] = {
        {{150, 300, 4500, 3000}, 150, 300, 4500, 3000},
        {{0, 0, 15, 15}, 0, 0, 15, 15},  // 0 is a place, and one pixel a size
        {{-1, 300, 4500, 3000}, std::nullopt, 300, 4500, 3000},
        {{150, -15, 0, 3000}, 150, std::nullopt, std::nullopt, 3000},
        {{150, 300, 4500, -30}, 150, 300, 4500, std::nullopt},
        {{0, 0, 0, 0}, 0, 0, std::nullopt, std::nullopt},  // a layout that never saw the window
    };
    for (const Case& c : cases) {
        WindowLayout layout;
        layout.PictureTop = c.stored.top;
        layout.PictureLeft = c.stored.left;
        layout.PictureWidth = c.stored.width;
        layout.PictureHeight = c.stored.height;
        const StoredRect usable = PictureWindowRect(layout);
        EXPECT_EQ(usable.top, c.top);
        EXPECT_EQ(usable.left, c.left);
        EXPECT_EQ(usable.width, c.width);
        EXPECT_EQ(usable.height, c.height);
    }
}

TEST(PictureRules, SavedRectLandsInThePictureFieldsOnly) {
    WindowLayout layout;
    SavePictureWindowRect(layout, {150, 300, 4500, 3000});
    EXPECT_EQ(layout.PictureTop, 150);
    EXPECT_EQ(layout.PictureLeft, 300);
    EXPECT_EQ(layout.PictureWidth, 4500);
    EXPECT_EQ(layout.PictureHeight, 3000);
    WindowLayout expected;
    expected.PictureTop = 150;
    expected.PictureLeft = 300;
    expected.PictureWidth = 4500;
    expected.PictureHeight = 3000;
    EXPECT_EQ(layout, expected);  // the comments window's rectangle and the rest untouched
}

TEST(PictureRules, DialogStartsInTheProjectFolder) {
    EXPECT_EQ(PictureDialogFolder("/home/op/jobs/pump"), "/home/op/jobs/");
    EXPECT_EQ(PictureDialogFolder("/pump"), "/");
    EXPECT_EQ(PictureDialogFolder("pump"), "");
    EXPECT_EQ(PictureDialogFolder(""), "");
}

}  // namespace
}  // namespace veltrim
