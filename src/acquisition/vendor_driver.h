#pragma once

// The analyzer's own library, opened at run time: the driver calls go straight to its entry
// points, so the program builds and runs (with the simulator) where the library is absent.

#include <memory>
#include <string>

#include "acquisition/analyzer_driver.h"

#if defined(_WIN32) && !defined(_WIN64)
#define VELTRIM_STDCALL __stdcall
#else
#define VELTRIM_STDCALL
#endif

namespace veltrim {

// The environment variable that names (or gives the path of) the library instead of the
// default "korvel.dll" / "libkorvel.so".
inline constexpr const char* kAnalyzerLibraryVariable = "VELTRIM_ANALYZER_LIBRARY";

std::string AnalyzerLibraryName();

// Whether the library opens and has every entry point; it is closed again.
bool VendorLibraryAvailable();

class VendorDriver : public AnalyzerDriver {
  public:
    VendorDriver();  // the library of AnalyzerLibraryName(), looked up when first initialised
    explicit VendorDriver(std::string library);
    ~VendorDriver() override;
    VendorDriver(const VendorDriver&) = delete;
    VendorDriver& operator=(const VendorDriver&) = delete;

    // The first of these opens the library; when it cannot be opened or lacks an entry point
    // they throw DriverFault and the library stays closed.
    int32_t Init32() override;
    int32_t Init32_8ch() override;

    // Calls before a successful initialisation throw DriverFault.
    void SetFrange(double& analysisFrequency, double& sampleRatio) override;
    void SetBSize(int32_t& blockSize) override;
    void SetChannel(int32_t channel, double& fullScaleVolts, double gain, int32_t zero1,
                    int32_t zero2, int32_t zero3, int32_t zero4, int32_t blockSize) override;
    int32_t SetTrig(int32_t zero1, int32_t zero2, int32_t zero3, int32_t zero4,
                    int32_t blockSize) override;
    void StartThist(int32_t& zero, uint8_t& work1First, int32_t& sixteen,
                    std::vector<uint8_t>& work2, int32_t& eight) override;
    int32_t ThistStatus(int32_t& minusOne, int32_t& runWord, std::array<int16_t, 16>& status,
                        std::vector<uint8_t>& work2, std::vector<uint8_t>& work3) override;
    // The library writes 8 x the block size given to SetBSize; a smaller buffer is refused
    // (DriverFault) rather than overrun.
    int32_t ThistData(int32_t& minusOne, std::span<float> block) override;
    void CallDo32(int32_t command) override;
    void ThistFree() override;
    std::string BlockSource() const override { return "the Tavrix"; }

  private:
    struct Library;
    friend bool VendorLibraryAvailable();

    Library& Loaded();
    Library& Load();

    std::string library_;
    std::unique_ptr<Library> loaded_;
    int32_t blockSize_ = 0;
};

}  // namespace veltrim
