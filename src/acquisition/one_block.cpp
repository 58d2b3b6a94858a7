/*
 * Runs an analyzer just long enough to get one block: it is initialised, set up, started, then
 * polled until data comes or a deadline passes. TakeOneBlock wraps that sequence so that the
 * release calls follow success and failure alike. Between polls either the virtual clock is moved
 * on or the thread sleeps, but the deadline counts real time in both cases.
 */
#include "acquisition/one_block.h"

#include <chrono>
#include <thread>

namespace veltrim {
namespace {

void Release(AnalyzerDriver& driver) {
    // A std::exception thrown here is dropped, so it can't replace the fault TakeOneBlock is about
    // to rethrow or cost the caller a block already taken.
    try {
        int32_t minusOne = -1, stopping = -1;
        DriverBuffers buffers;
        driver.ThistStatus(minusOne, stopping, buffers.status, buffers.work2, buffers.work3);
        driver.CallDo32(-1);
        driver.ThistFree();
    } catch (const std::exception&) {
    }
}

std::vector<float> Take(AnalyzerDriver& driver, const GlobalValues& setup, VirtualClock* pace) {
    const AnalyzerConfig& a = setup.Setup.Analyzer;
    const int32_t init = a.InputModule == 1 ? driver.Init32() : driver.Init32_8ch();
    if (init != 0) throw DriverFault("the analyzer did not initialise");
    double frequency = a.AnalysisFrequency, ratio = 2.56;
    int32_t blockSize = a.BlockSize;
    driver.SetFrange(frequency, ratio);
    driver.SetBSize(blockSize);
    for (int c = 1; c <= kChannels; ++c) {
        double fullScale = setup.Setup.Channels.FullScaleVolts[c - 1];
        driver.SetChannel(c, fullScale, 1.0, 0, 0, 0, 0, blockSize);
    }
    if (driver.SetTrig(0, 0, 0, 0, blockSize) != 0) {
        throw AnalyzerFault("Unable to Set the Trigger Voltage");
    }
    DriverBuffers buffers;
    int32_t zero = 0, sixteen = 16, eight = 8, minusOne = -1, running = 0;
    buffers.work1[0] = 0;
    driver.StartThist(zero, buffers.work1[0], sixteen, buffers.work2, eight);

    // A negative block size gives an empty buffer instead of wrapping to a huge one.
    std::vector<float> block(std::size_t(std::max(blockSize, 0)) * kChannels, 0.0f);
    // For example, 2048 samples at 200 Hz last 2048 / 512 = 4 s, which puts the deadline 10 s
    // away.
    const double blockSeconds = a.AnalysisFrequency > 0 ? blockSize / (2.56 * frequency) : 0;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(2 * blockSeconds + 2.0);
    // The start-up wait and the read are one loop: as for the cycle, which starts counting
    // from 0, a block number other than 0 is a new block.
    while (std::chrono::steady_clock::now() < deadline) {
        if (driver.ThistStatus(minusOne, running, buffers.status, buffers.work2, buffers.work3) >=
            0) {
            // A result of 0 or less means no block yet, so the loop keeps waiting.
            if (driver.ThistData(minusOne, block) > 0) return block;
        }
        if (pace) {
            pace->Advance(blockSeconds / 4);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    throw AnalyzerFault("No block came from " + driver.BlockSource() + " in " +
                        std::to_string(int(2 * blockSeconds + 2.0 + 0.5)) + " s.");
}

}  // namespace

std::vector<float> TakeOneBlock(AnalyzerDriver& driver, const GlobalValues& setup,
                                VirtualClock* pace) {
    try {
        std::vector<float> block = Take(driver, setup, pace);
        Release(driver);
        return block;
    } catch (...) {
        Release(driver);
        throw;
    }
}

}  // namespace veltrim
