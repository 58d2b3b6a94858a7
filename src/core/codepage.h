#pragma once

#include <string>
#include <string_view>

namespace veltrim {

// Stored texts are single-byte Windows-1252; the program works in UTF-8 everywhere else.
std::string Cp1252ToUtf8(std::string_view cp1252);

// Characters that Windows-1252 cannot hold become '?'; malformed UTF-8 bytes too.
std::string Utf8ToCp1252(std::string_view utf8);

}  // namespace veltrim
