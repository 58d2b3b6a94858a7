#include "acquisition/fft_plan.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <numbers>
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
    : half_(std::size_t(n) / 2),
      in_(fftwf_alloc_real(std::size_t(n))),
      out_(fftwf_alloc_complex(half_)) {
    if (!in_ || !out_) throw std::bad_alloc();
    // FFTW keeps real arrays of an even length aligned as complex ones.
    auto* pairs = reinterpret_cast<fftwf_complex*>(in_.get());
    const auto plan = [&](unsigned flags) {
        return fftwf_plan_dft_1d(int(half_), pairs, out_.get(), FFTW_FORWARD, flags);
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
    twiddleCos_.resize(half_);
    twiddleSin_.resize(half_);
    for (std::size_t k = 0; k < half_; ++k) {
        const double angle = 2 * std::numbers::pi * double(k) / double(n);
        twiddleCos_[k] = float(std::cos(angle));
        twiddleSin_[k] = float(-std::sin(angle));
    }
}

std::complex<float> RealFft::Bin(std::size_t k) const {
    // With Z the packed transform, E = (Z[k] + conj Z[h-k]) / 2 is the transform of the even
    // samples and O = (Z[k] - conj Z[h-k]) / 2j that of the odd ones (indices mod h = n / 2), and
    // the bin is E + e^(-j 2 pi k / n) O.
    if (half_ == 0 || k > half_) return {};
    const auto z = [&](std::size_t i) {
        return std::complex<double>(out_[i % half_][0], out_[i % half_][1]);
    };
    const std::complex<double> a = z(k), b = std::conj(z(half_ - k));
    const std::complex<double> even = (a + b) / 2.0;
    const std::complex<double> odd = (a - b) / std::complex<double>(0, 2);
    const double angle = -std::numbers::pi * double(k) / double(half_);
    return std::complex<float>(even + std::polar(1.0, angle) * odd);
}

RealFft::~RealFft() { fftwf_destroy_plan(plan_); }

}  // namespace veltrim
