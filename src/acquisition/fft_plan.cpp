#include "acquisition/fft_plan.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "core/file_system.h"

namespace veltrim {
namespace {

// Wisdom of a handful of block sizes takes a few kilobytes; anything far larger is not ours.
constexpr std::uintmax_t kLargestWisdom = 1 << 20;
// Measuring the largest block size takes a few tenths of a second; a slow machine stops at this.
constexpr double kPlanningSeconds = 2.0;

std::string WisdomPath(const std::string& folder) { return folder + "/" + kFftWisdomFile; }

// Wisdom that cannot be read or parsed is as good as none: the plans are measured again.
void ImportWisdom(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size == 0 || size > kLargestWisdom) return;
    std::ifstream file(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    if (file.bad() || text.size() != size) return;
    fftwf_import_wisdom_from_string(text.c_str());
}

void ExportWisdom(const std::string& path) {
    char* text = fftwf_export_wisdom_to_string();
    if (!text) return;
    const std::string_view view(text);
    FilePatch content{0, std::vector<uint8_t>(view.begin(), view.end())};
    std::free(text);
    PosixFileSystem fs;
    // A data folder that cannot take the file only means measuring again next time.
    (void)SaveFileAtomically(fs, path, "", {content});
}

std::string FolderMade(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return !error && std::filesystem::is_directory(folder, error) ? folder.string() : std::string();
}

}  // namespace

std::string FftWisdomFolder(const std::string& dataFolder) {
    if (!dataFolder.empty()) return dataFolder;
    if (const char* variable = std::getenv("VELTRIM_DATA_DIR"); variable && *variable) {
        return FolderMade(variable);
    }
    // The per-user application-data folder, as the windowed program finds it.
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        return {};
    }
    return FolderMade(base / "Veltrim" / "Veltrim");
}

RealFft::RealFft(int n, const std::string& wisdomFolder)
    : in_(fftwf_alloc_real(std::size_t(n))), out_(fftwf_alloc_complex(std::size_t(n) / 2 + 1)) {
    if (!in_ || !out_) throw std::bad_alloc();
    const auto plan = [&](unsigned flags) {
        return fftwf_plan_dft_r2c_1d(n, in_.get(), out_.get(), flags);
    };
    if (wisdomFolder.empty()) {
        plan_ = plan(FFTW_ESTIMATE);
    } else {
        const std::string path = WisdomPath(wisdomFolder);
        ImportWisdom(path);
        plan_ = plan(FFTW_MEASURE | FFTW_DESTROY_INPUT | FFTW_WISDOM_ONLY);
        if (!plan_) {
            fftwf_set_timelimit(kPlanningSeconds);
            plan_ = plan(FFTW_MEASURE | FFTW_DESTROY_INPUT);
            fftwf_set_timelimit(FFTW_NO_TIMELIMIT);
            if (plan_) ExportWisdom(path);
        }
    }
    if (!plan_) throw std::runtime_error("FFTW could not plan the block size");
}

RealFft::~RealFft() { fftwf_destroy_plan(plan_); }

}  // namespace veltrim
