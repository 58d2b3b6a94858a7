#pragma once

// Opens a text report in whatever program the desktop uses to show such a file.

#include <string>

namespace veltrim {

// `path` is a UTF-8 file path. The file is handed over as a file address, never inside a command
// line, so no character of the name can act as a command. Does not wait for the viewer; false
// when the desktop found nothing to open it with.
bool OpenInTextViewer(const std::string& path);

}  // namespace veltrim
