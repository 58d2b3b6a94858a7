#pragma once

// The machine picture's rules: which file the project names, what the window says about it, where
// the window opens and how the path is kept. The project holds only the path, never the picture.

#include <string>
#include <string_view>

#include "core/file_system.h"
#include "core/records.h"
#include "core/window_rect.h"

namespace veltrim {

inline constexpr std::string_view kMissingPictureMessage =
    "The previously defined Machine Graphic\r\nPicture File does not exist.";

// The file the project names, without the padding of its stored text; empty when none is set.
std::string StoredPicturePath(const AnalyzerConfig& analyzer);

enum class PictureFileState {
    None,     // no path is set: the window shows nothing
    Missing,  // a path is set but names no file: the window says so and keeps the path
    Present,  // a file is there, to be decoded by the window
};

PictureFileState StoredPictureState(const AnalyzerConfig& analyzer, const FileSystem& fs);

// For a file that is there but is no picture the window can decode.
std::string UnreadablePictureMessage(const std::string& path);

// Whether `path` survives being stored: at most 255 Windows-1252 characters and no trailing
// blank, since the stored text is cut, converted and trimmed on the way back. A path that did not
// would come back naming another file, or none.
bool PicturePathFits(const std::string& path);
std::string UnstorablePictureMessage(const std::string& path);

// Sets the stored path (blank-padded to 255); callers check PicturePathFits first.
void SetPicturePath(AnalyzerConfig& analyzer, const std::string& path);
void ClearPicturePath(AnalyzerConfig& analyzer);

// The parts of the stored rectangle the window takes when it opens. Unlike the comments window
// there is no default: a part out of range leaves the window as it was made.
StoredRect PictureWindowRect(const WindowLayout& layout);
void SavePictureWindowRect(WindowLayout& layout, const WindowRect& rect);

// Where the file dialog starts: the project's folder, with its closing '/'; empty when the
// project path names no folder.
std::string PictureDialogFolder(const std::string& projectPath);

}  // namespace veltrim
