#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/records.h"

namespace veltrim {

std::vector<uint8_t> EncodeProjectSetup(const ProjectSetup& setup);
std::vector<uint8_t> EncodeRunLog(const RunLog& log);
std::vector<uint8_t> EncodeWindowLayout(const WindowLayout& layout);
std::vector<uint8_t> EncodeAppSettings(const AppSettings& settings);

// Bytes of the first record, which must end before the run log at offset 8192.
int ProjectSetupSize(const ProjectSetup& setup);

// Why a file of `actual` bytes is not a `record` of `expected` bytes.
std::string LengthReason(const char* record, uint64_t actual, int expected);

// The decoders check what they read before they trust it. They return an empty text and fill
// `out` when the bytes are sound; otherwise they leave `out` alone and return why not.
std::string DecodeProjectSetup(std::span<const uint8_t> bytes, ProjectSetup& out);
std::string DecodeRunLog(std::span<const uint8_t> bytes, RunLog& out);
std::string DecodeWindowLayout(std::span<const uint8_t> bytes, WindowLayout& out);
std::string DecodeAppSettings(std::span<const uint8_t> bytes, AppSettings& out);

}  // namespace veltrim
