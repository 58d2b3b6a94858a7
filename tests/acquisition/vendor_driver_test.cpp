// The analyzer-library loader against no library, a stand-in library and an incomplete one.

#include "acquisition/vendor_driver.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "acquisition/fake_korvel.h"
#include "acquisition/library_variable.h"

namespace veltrim {
namespace {

// Each call is expected to throw by itself: a failed load in Init32_8ch doesn't let the later
// Init32 or SetBSize pass silently, and SetBSize needs no successful initialisation before it to
// report the fault.
TEST(VendorDriver, WithoutTheLibraryInitialisationFaults) {
    test::LibraryVariable variable(test::kNoSuchLibrary);
    EXPECT_EQ(AnalyzerLibraryName(), test::kNoSuchLibrary);
    EXPECT_FALSE(VendorLibraryAvailable());
    VendorDriver driver;  // constructing does not look for the library
    EXPECT_THROW(driver.Init32_8ch(), DriverFault);
    EXPECT_THROW(driver.Init32(), DriverFault);
    int32_t size = 1024;
    EXPECT_THROW(driver.SetBSize(size), DriverFault);
}

#ifdef FAKE_KORVEL_LIBRARY

// The stand-in's record of calls, reached through the loader's own copy of the library.
class FakeRecord {
  public:
    // RTLD_NOLOAD gives a handle only if the library is already in the process, so a driver must
    // have loaded it before this is constructed; otherwise the handle is null. A successful dlopen
    // also adds a reference, which the destructor gives back.
    FakeRecord() : handle_(dlopen(FAKE_KORVEL_LIBRARY, RTLD_NOW | RTLD_NOLOAD)) {}
    ~FakeRecord() {
        if (handle_ != nullptr) dlclose(handle_);
    }
    // Null when the library isn't loaded or lacks the record function. The pointer leads to the
    // library's own live record, so one fetch shows the effect of every later driver call.
    FakeKorvelCalls* Calls() const {
        if (handle_ == nullptr) return nullptr;
        auto record = reinterpret_cast<FakeKorvelCalls* (*)()>(dlsym(handle_, "FakeKorvelRecord"));
        return record != nullptr ? record() : nullptr;
    }

  private:
    void* handle_;
};

TEST(VendorDriver, CallsReachTheLibraryWithTheirArguments) {
    test::LibraryVariable variable(FAKE_KORVEL_LIBRARY);
    EXPECT_TRUE(VendorLibraryAvailable());
    VendorDriver driver;
    EXPECT_EQ(driver.Init32_8ch(), kFakeInit32_8ch);
    EXPECT_EQ(driver.Init32(), kFakeInit32);
    FakeRecord record;
    FakeKorvelCalls* calls = record.Calls();
    ASSERT_NE(calls, nullptr) << "the loader holds no copy of the library";
    // Init32_8ch and Init32 add to the same counter, one each.
    EXPECT_EQ(calls->initCalls, 2);

    double fmax = 1000, ratio = 2.56;
    driver.SetFrange(fmax, ratio);
    EXPECT_EQ(calls->analysisFrequency, 1000);
    EXPECT_EQ(calls->sampleRatio, 2.56);

    int32_t size = 512;
    driver.SetBSize(size);
    EXPECT_EQ(calls->blockSize, 512);

    double fullScale = 2.0;
    driver.SetChannel(3, fullScale, 1.0, 0, 0, 0, 0, 512);
    EXPECT_EQ(calls->channel, 3);
    EXPECT_EQ(calls->fullScaleVolts, 2.0);
    EXPECT_EQ(calls->gain, 1.0);
    for (int32_t zero : calls->channelZeros) EXPECT_EQ(zero, 0);
    EXPECT_EQ(calls->channelBlockSize, 512);

    EXPECT_EQ(driver.SetTrig(0, 0, 0, 0, 512), kFakeSetTrig);
    EXPECT_EQ(calls->trigBlockSize, 512);

    DriverBuffers buffers;
    int32_t zero = 0, sixteen = 16, eight = 8;
    // 16 and 8 differ, so the checks below would catch the two arguments being swapped.
    driver.StartThist(zero, buffers.work1[0], sixteen, buffers.work2, eight);
    EXPECT_EQ(calls->startSixteen, 16);
    EXPECT_EQ(calls->startEight, 8);

    int32_t minusOne = -1, runWord = 0;
    EXPECT_EQ(driver.ThistStatus(minusOne, runWord, buffers.status, buffers.work2, buffers.work3),
              kFakeStatus);
    EXPECT_EQ(buffers.status[15], kFakeStatusWord);

    // The -1 fill shows that the library wrote the block: for 8 x 512 = 4096 values, the first
    // must become 0 and the last 4095. A buffer of 4095 values, one short, must be refused.
    std::vector<float> block(8 * 512, -1.0f);
    EXPECT_EQ(driver.ThistData(minusOne, block), kFakeBlockNumber);
    EXPECT_EQ(block[0], 0.0f);
    EXPECT_EQ(block.back(), float(8 * 512 - 1));
    std::vector<float> tooSmall(8 * 512 - 1);
    EXPECT_THROW(driver.ThistData(minusOne, tooSmall), DriverFault);

    driver.CallDo32(-1);
    EXPECT_EQ(calls->command, -1);
    // Only the increase counts, so earlier frees don't matter.
    const int freed = calls->freeCalls;
    driver.ThistFree();
    EXPECT_EQ(calls->freeCalls, freed + 1);
}

TEST(VendorDriver, ALibraryLackingAnEntryPointIsRefused) {
    VendorDriver driver(FAKE_KORVEL_INCOMPLETE_LIBRARY);
    try {
        driver.Init32_8ch();
        // FAIL records the failure and returns from the test, so the handler below sees only what
        // Init32_8ch throws.
        FAIL() << "an incomplete library was accepted";
    } catch (const DriverFault& fault) {
        // The message has to name the entry point that couldn't be found.
        EXPECT_NE(std::string(fault.what()).find("_ThistFree_VB@0"), std::string::npos)
            << fault.what();
    }
    // After the refused load the same driver still throws on another call.
    EXPECT_THROW(driver.CallDo32(-1), DriverFault);
    // The driver above got its library through the constructor; this variable makes the
    // availability check look at the same incomplete library.
    test::LibraryVariable variable(FAKE_KORVEL_INCOMPLETE_LIBRARY);
    EXPECT_FALSE(VendorLibraryAvailable());
}

#endif

}  // namespace
}  // namespace veltrim
