#pragma once

// What the stand-in analyzer library was last given, for the loader's tests to read back.

#include <cstdint>

struct FakeKorvelCalls {
    int initCalls = 0;
    double analysisFrequency = 0;
    double sampleRatio = 0;
    int32_t blockSize = 0;
    int32_t channel = 0;
    double fullScaleVolts = 0;
    double gain = 0;
    int32_t channelZeros[4] = {-1, -1, -1, -1};
    int32_t channelBlockSize = 0;
    int32_t trigBlockSize = 0;
    int32_t startSixteen = 0;
    int32_t startEight = 0;
    int32_t command = 0;
    int freeCalls = 0;
};

// Exported undecorated, looked up by the tests with dlsym.
extern "C" FakeKorvelCalls* FakeKorvelRecord();

// What the fake's entry points answer, so a test can tell that a call reached it.
inline constexpr int32_t kFakeInit32 = 16;
inline constexpr int32_t kFakeInit32_8ch = 8;
inline constexpr int32_t kFakeSetTrig = 0;
inline constexpr int32_t kFakeStatus = 1;
inline constexpr int16_t kFakeStatusWord = 42;
inline constexpr int32_t kFakeBlockNumber = 3;
