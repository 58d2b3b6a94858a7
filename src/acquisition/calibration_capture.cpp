#include "acquisition/calibration_capture.h"

#include "acquisition/spectral_scale.h"

namespace veltrim {

CalibrationCapture::CalibrationCapture(AnalyzerDriver& driver, const GlobalValues& g)
    : driver_(driver), g_(g) {}

CalibrationCapture::~CalibrationCapture() { Stop(); }

double CalibrationCapture::SampleRate() const {
    return kSampleRatio * g_.Setup.Analyzer.AnalysisFrequency;
}

std::span<const float> CalibrationCapture::Channel(int ch) const {
    const std::size_t n = std::size_t(g_.Setup.Analyzer.BlockSize);
    if (ch < 1 || ch > kChannels || block_.size() < n * kChannels) return {};
    return std::span<const float>(block_).subspan(std::size_t(ch - 1) * n, n);
}

// The order of calls the acquisition cycle makes, without its status texts.
void CalibrationCapture::Begin() {
    const AnalyzerConfig& a = g_.Setup.Analyzer;
    if (!IsValidBlockSize(a.BlockSize) || !(a.AnalysisFrequency > 0)) {
        throw AnalyzerFault(
            "The configuration has no block size or analysis frequency to measure with.");
    }
    int32_t blockSize = a.BlockSize;
    block_.assign(std::size_t(blockSize) * kChannels, 0.0f);
    started_ = true;
    if ((a.InputModule == 1 ? driver_.Init32() : driver_.Init32_8ch()) != 0) {
        throw DriverFault("The analyzer could not be initialized.");
    }
    double frequency = a.AnalysisFrequency, ratio = kSampleRatio;
    driver_.SetFrange(frequency, ratio);
    driver_.SetBSize(blockSize);
    for (int ch = 1; ch <= kChannels; ++ch) {
        double fullScale = g_.Setup.Channels.FullScaleVolts[std::size_t(ch - 1)];
        driver_.SetChannel(ch, fullScale, 1.0, 0, 0, 0, 0, blockSize);
    }
    if (driver_.SetTrig(0, 0, 0, 0, blockSize) != 0) {
        throw DriverFault("Unable to Set the Trigger Voltage");
    }
    int32_t zero = 0, sixteen = 16, eight = 8;
    buffers_.work1[0] = 0;
    driver_.StartThist(zero, buffers_.work1[0], sixteen, buffers_.work2, eight);
}

bool CalibrationCapture::Step() {
    if (stopped_) return false;
    if (!started_) {
        Begin();
        return false;
    }
    int32_t minusOne = -1, runWord = 0;
    // As in the acquisition cycle: a negative status while the analyzer starts, then each read
    // hands over a block, the same number again while none is new.
    if (!running_) {
        running_ = driver_.ThistStatus(minusOne, runWord, buffers_.status, buffers_.work2,
                                       buffers_.work3) >= 0;
        return false;
    }
    const int32_t number = driver_.ThistData(minusOne, block_);
    if (number <= lastNumber_) return false;
    lastNumber_ = number;
    ++blocks_;
    return true;
}

void CalibrationCapture::Stop() {
    if (!started_ || stopped_) return;
    stopped_ = true;
    // A driver that failed may refuse these too; the capture is over either way.
    try {
        int32_t minusOne = -1, runWord = -1;
        driver_.ThistStatus(minusOne, runWord, buffers_.status, buffers_.work2, buffers_.work3);
        driver_.CallDo32(-1);
        driver_.ThistFree();
    } catch (const std::exception&) {
    }
}

}  // namespace veltrim
