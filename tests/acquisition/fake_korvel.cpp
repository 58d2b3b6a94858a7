// A stand-in for the analyzer's library: each entry point records its arguments and answers with
// fixed values. ELF linkers refuse '@' in exported names, so the entry points are linked as
// "_Name_VB_N" and decorate_exports renames them "_Name_VB@N" after the link. Built with
// FAKE_KORVEL_INCOMPLETE it lacks _ThistFree_VB@0.

#include "fake_korvel.h"

namespace {
// Entry points copy their arguments into this one record, and a test reads it back through the
// pointer from FakeKorvelRecord. The record lasts as long as the library stays loaded, so counters
// add up and other fields keep the latest call's values. The entry points are independent except
// that ThistData takes its length from the last SetBSize.
FakeKorvelCalls calls;
}

// C linkage keeps the names unmangled, and default visibility exports them even when the build
// hides symbols.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

FAKE_EXPORT FakeKorvelCalls* FakeKorvelRecord() { return &calls; }

// Both init calls raise the same counter, so only the returned value tells which one ran.
FAKE_EXPORT int32_t Init32() {
    ++calls.initCalls;
    return kFakeInit32;
}

FAKE_EXPORT int32_t Init32_8ch() {
    ++calls.initCalls;
    return kFakeInit32_8ch;
}

// The label that sets the linked name sits on a separate declaration because GCC does not accept
// one on a function definition.
FAKE_EXPORT void SetFrange(double* fmax, double* ratio) __asm__("_SetFrange_VB_8");
void SetFrange(double* fmax, double* ratio) {
    calls.analysisFrequency = *fmax;
    calls.sampleRatio = *ratio;
}

FAKE_EXPORT void SetBSize(int32_t* size) __asm__("_SetBSize_VB_4");
void SetBSize(int32_t* size) { calls.blockSize = *size; }

// The suffix counts argument bytes with 32-bit pointers: six integers, one pointer and one double
// give 24 + 4 + 8 = 36.
FAKE_EXPORT void SetChannel(int32_t channel, double* fullScale, double gain, int32_t z1, int32_t z2,
                            int32_t z3, int32_t z4, int32_t blockSize) __asm__("_SetChannel_VB_36");
void SetChannel(int32_t channel, double* fullScale, double gain, int32_t z1, int32_t z2, int32_t z3,
                int32_t z4, int32_t blockSize) {
    calls.channel = channel;
    calls.fullScaleVolts = *fullScale;
    calls.gain = gain;
    // The record starts these at -1, so a zero that was passed differs from a call never made.
    calls.channelZeros[0] = z1;
    calls.channelZeros[1] = z2;
    calls.channelZeros[2] = z3;
    calls.channelZeros[3] = z4;
    calls.channelBlockSize = blockSize;
}

FAKE_EXPORT int32_t SetTrig(int32_t, int32_t, int32_t, int32_t,
                            int32_t blockSize) __asm__("_SetTrig_VB_20");
int32_t SetTrig(int32_t, int32_t, int32_t, int32_t, int32_t blockSize) {
    calls.trigBlockSize = blockSize;
    return kFakeSetTrig;
}

FAKE_EXPORT void StartThist(int32_t*, uint8_t*, int32_t* sixteen, uint8_t*,
                            int32_t* eight) __asm__("_StartThist_VB_20");
void StartThist(int32_t*, uint8_t*, int32_t* sixteen, uint8_t*, int32_t* eight) {
    calls.startSixteen = *sixteen;
    calls.startEight = *eight;
}

FAKE_EXPORT int32_t ThistStatus(int32_t*, int32_t*, int16_t* status, uint8_t*,
                                uint8_t*) __asm__("_ThistStatus_VB_20");
int32_t ThistStatus(int32_t*, int32_t*, int16_t* status, uint8_t*, uint8_t*) {
    // Only element 15 is written, so the caller's array needs at least 16 elements.
    status[15] = kFakeStatusWord;
    return kFakeStatus;
}

FAKE_EXPORT int32_t ThistData(int32_t*, float* block) __asm__("_ThistData_VB_8");
int32_t ThistData(int32_t*, float* block) {
    // The caller's block must hold eight times the block size. A size of 4 writes 0 to 31, and
    // before any SetBSize nothing is written.
    for (int32_t k = 0; k < 8 * calls.blockSize; ++k) block[k] = float(k);
    return kFakeBlockNumber;
}

FAKE_EXPORT void CallDo32(int32_t command) __asm__("_CallDo32_VB_4");
void CallDo32(int32_t command) { calls.command = command; }

#ifndef FAKE_KORVEL_INCOMPLETE
FAKE_EXPORT void ThistFree() __asm__("_ThistFree_VB_0");
void ThistFree() { ++calls.freeCalls; }
#endif
