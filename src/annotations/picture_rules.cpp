/*
 * Turns the picture fields of the setup and layout records into answers for the picture window,
 * and writes them back. A path is vetted with PicturePathFits before SetPicturePath stores it;
 * StoredPictureState later reads it trimmed and asks the file system whether it exists. Nothing
 * here decodes a picture or saves a record.
 */
#include "annotations/picture_rules.h"

#include "core/fixed_text.h"

namespace veltrim {

std::string StoredPicturePath(const AnalyzerConfig& analyzer) {
    return analyzer.PicturePath.Trimmed();
}

PictureFileState StoredPictureState(const AnalyzerConfig& analyzer, const FileSystem& fs) {
    const std::string path = StoredPicturePath(analyzer);
    if (path.empty()) return PictureFileState::None;
    return fs.Exists(path) ? PictureFileState::Present : PictureFileState::Missing;
}

std::string UnreadablePictureMessage(const std::string& path) {
    return "The Machine Graphic file\r\n" + path + "\r\ncannot be read as a picture.";
}

// Sends the path through the same text type the record holds, so this width and the one in
// ClearPicturePath must change together.
bool PicturePathFits(const std::string& path) { return FixedText<255>(path).Trimmed() == path; }

std::string UnstorablePictureMessage(const std::string& path) {
    return "The Machine Graphic file\r\n" + path +
           "\r\ncannot be kept in the project: its name must fit in 255 Windows-1252 characters "
           "and not end in a blank.";
}

void SetPicturePath(AnalyzerConfig& analyzer, const std::string& path) {
    analyzer.PicturePath.Assign(path);
}

void ClearPicturePath(AnalyzerConfig& analyzer) { analyzer.PicturePath = FixedText<255>{}; }

StoredRect PictureWindowRect(const WindowLayout& layout) {
    return UsableParts(
        {layout.PictureTop, layout.PictureLeft, layout.PictureWidth, layout.PictureHeight});
}

// Values go in unchecked; PictureWindowRect filters them when reading.
void SavePictureWindowRect(WindowLayout& layout, const WindowRect& rect) {
    layout.PictureTop = rect.top;
    layout.PictureLeft = rect.left;
    layout.PictureWidth = rect.width;
    layout.PictureHeight = rect.height;
}

std::string PictureDialogFolder(const std::string& projectPath) {
    // "/jobs/fan.prj" has its last slash at 5, so six characters, "/jobs/", are kept.
    const std::size_t slash = projectPath.rfind('/');
    return slash == std::string::npos ? std::string() : projectPath.substr(0, slash + 1);
}

}  // namespace veltrim
