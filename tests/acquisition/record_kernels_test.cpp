// The record kernels: the analyzer's running peak-to-peak, whose quirk (a new high is never also a
// low) the fast path must keep; the choice of the plain, SSE2 and AVX2 sets; and the sets against
// each other on records whose lengths leave a tail to every wide loop.

#include "acquisition/record_kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace veltrim {
namespace {

TEST(RunningPeakToPeak, FollowsTheRunningPeaks) {
    struct Case {
        std::vector<float> t;
        double fullScale, expected;
    };
    const std::vector<Case> cases = {
        {{0, 1, -1}, 10, 2},
        {{2, 1, 3}, 10, 2},
        {{-1, 0, 1}, 10, 9},            // every sample a new high: the low stays at full scale
        {{-1, 0, 0.5f, -0.5f}, 10, 1},  // the first, lowest, sample was taken as a high
        {{-12, 0, 1}, 10, 13},          // below full scale it is no high, so it is the low
        {{3, 3, 3}, 10, 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(RunningPeakToPeak(c.t, c.fullScale), c.expected)
            << c.t.size() << " " << c.t[0];
    }
}

constexpr RecordKernels kAllKernels[] = {RecordKernels::Plain, RecordKernels::Sse2,
                                         RecordKernels::Avx2};

// The sets this build runs on this processor.
std::vector<RecordKernels> AvailableKernels() {
    std::vector<RecordKernels> sets;
    for (RecordKernels kernels : kAllKernels) {
        if (Available(kernels)) sets.push_back(kernels);
    }
    return sets;
}

RecordKernels Widest() { return AvailableKernels().back(); }

TEST(RecordKernelChoice, ANameChoosesItsSetWhereTheProcessorRunsIt) {
    EXPECT_TRUE(Available(RecordKernels::Plain));
    for (RecordKernels kernels : kAllKernels) {
        EXPECT_EQ(RecordKernelsNamed(RecordKernelsName(kernels)), kernels);
    }
    EXPECT_EQ(RecordKernelsNamed("AVX2"), std::nullopt);
    EXPECT_EQ(RecordKernelsNamed(""), std::nullopt);

    EXPECT_EQ(ChooseRecordKernels(nullptr), Widest());
    EXPECT_EQ(ChooseRecordKernels("fastest"), Widest());
    EXPECT_EQ(ChooseRecordKernels("plain"), RecordKernels::Plain);
    // A set the processor lacks gives the widest below it.
    EXPECT_EQ(ChooseRecordKernels("sse2"),
              Available(RecordKernels::Sse2) ? RecordKernels::Sse2 : RecordKernels::Plain);
    EXPECT_EQ(ChooseRecordKernels("avx2"), Widest());
}

// Run under each value of the variable by the suite's block-processing entries: the set they name
// is the one every kernel call without a set of its own runs.
TEST(RecordKernelChoice, TheEnvironmentChoosesTheSetForTheRun) {
    const char* asked = std::getenv(kRecordKernelsVariable);
    if (asked == nullptr) {
        EXPECT_EQ(ChosenRecordKernels(), Widest());
        return;
    }
    const std::optional<RecordKernels> named = RecordKernelsNamed(asked);
    ASSERT_TRUE(named) << kRecordKernelsVariable << "=" << asked << " names no set";
    if (!Available(*named)) GTEST_SKIP() << asked << " is not available on this processor";
    EXPECT_EQ(ChosenRecordKernels(), *named);
}

// A record of n samples with a DC level, its window and the tables of a sinusoid over it.
struct Record {
    explicit Record(std::size_t n) : raw(n), window(n), cosine(n), sine(n) {
        std::mt19937 random{uint32_t(n)};
        std::uniform_real_distribution<float> noise(-1, 1);
        for (std::size_t i = 0; i < n; ++i) {
            const double turn = 2 * std::numbers::pi * double(i) / 37.5;
            raw[i] = float(2.5 + std::sin(turn) + 0.1 * noise(random));
            window[i] = float(0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(n)));
            cosine[i] = float(std::cos(turn));
            sine[i] = float(-std::sin(turn));
        }
    }
    std::vector<float> raw, window, cosine, sine;
};

// Lengths that leave every wide loop a tail: none is a multiple of eight.
constexpr std::size_t kLengths[] = {1, 2, 3, 7, 9, 15, 17, 23, 31, 33, 63, 65, 127, 1001, 2047};

// Sums of n terms of about one, taken in another order or with FMA's single rounding.
double SumTolerance(std::size_t n) { return 1e-5 * double(n + 1); }

TEST(RecordKernels, EverySetAgreesWithThePlainLoopsOnRecordsNoMultipleOfEight) {
    for (RecordKernels kernels : AvailableKernels()) {
        for (std::size_t n : kLengths) {
            SCOPED_TRACE(std::string(RecordKernelsName(kernels)) + ", " + std::to_string(n) +
                         " samples");
            const Record r(n);
            const double mean = Mean(kernels, r.raw);
            EXPECT_NEAR(mean, Mean(RecordKernels::Plain, r.raw), 1e-6);

            std::vector<float> centred(n), plainCentred(n);
            SubtractMean(kernels, r.raw.data(), float(mean), centred.data(), n);
            SubtractMean(RecordKernels::Plain, r.raw.data(), float(mean), plainCentred.data(), n);
            EXPECT_EQ(centred, plainCentred);

            for (bool windowed : {false, true}) {
                const float* window = windowed ? r.window.data() : nullptr;
                const PhasorTables tables{r.cosine.data(), r.sine.data()};
                std::vector<float> w(n), t(n), plainW(n), plainT(n);
                const RecordSums sums = PrepareRecord(kernels, r.raw.data(), float(mean), 4, window,
                                                      tables, w.data(), t.data(), n);
                const RecordSums plain =
                    PrepareRecord(RecordKernels::Plain, r.raw.data(), float(mean), 4, window,
                                  tables, plainW.data(), plainT.data(), n);
                // Each sample is one subtraction and one multiplication in every set.
                EXPECT_EQ(t, plainT);
                EXPECT_EQ(w, plainW);
                EXPECT_EQ(sums.rest.high, plain.rest.high);
                EXPECT_EQ(sums.rest.low, plain.rest.low);
                EXPECT_NEAR(sums.sumOfSquares, plain.sumOfSquares,
                            16 * SumTolerance(n));  // t is up to 4 x 1.1
                EXPECT_NEAR(sums.dots.first, plain.dots.first, 4 * SumTolerance(n));
                EXPECT_NEAR(sums.dots.second, plain.dots.second, 4 * SumTolerance(n));

                const DotPair dots =
                    DotWithPair(kernels, w.data(), r.cosine.data(), r.sine.data(), n);
                EXPECT_NEAR(dots.first, plain.dots.first, 4 * SumTolerance(n));
                EXPECT_NEAR(dots.second, plain.dots.second, 4 * SumTolerance(n));
            }

            // A turn of 30 degrees: cos 30 + j sin 30 times each table entry.
            const float c = float(std::sqrt(3.0) / 2), s = 0.5f;
            std::vector<float> cosine(n), sine(n), plainCos(n), plainSin(n);
            TurnPhasors(kernels, r.cosine.data(), r.sine.data(), c, s, cosine.data(), sine.data(),
                        n);
            TurnPhasors(RecordKernels::Plain, r.cosine.data(), r.sine.data(), c, s, plainCos.data(),
                        plainSin.data(), n);
            for (std::size_t k = 0; k < n; ++k) {
                ASSERT_NEAR(cosine[k], plainCos[k], 1e-6) << k;
                ASSERT_NEAR(sine[k], plainSin[k], 1e-6) << k;
            }
        }
    }
}

TEST(RecordKernels, EverySetFindsANonFiniteSampleWhereverItIs) {
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    for (RecordKernels kernels : AvailableKernels()) {
        for (std::size_t n : kLengths) {
            Record r(n);
            EXPECT_TRUE(AllFinite(kernels, r.raw.data(), n)) << RecordKernelsName(kernels) << n;
            // The first sample, one inside the wide loops, and the last, in the tail.
            for (std::size_t at : {std::size_t(0), n / 2, n - 1}) {
                for (float value : bad) {
                    const float kept = r.raw[at];
                    r.raw[at] = value;
                    EXPECT_FALSE(AllFinite(kernels, r.raw.data(), n))
                        << RecordKernelsName(kernels) << ", " << n << " samples, " << value
                        << " at " << at;
                    r.raw[at] = kept;
                }
            }
        }
    }
}

TEST(RecordKernels, EverySetUnpacksTheSameLines) {
    for (RecordKernels kernels : AvailableKernels()) {
        for (std::size_t h : {std::size_t(9), std::size_t(33), std::size_t(1023)}) {
            // Any pairs and turns will do: the lines are the same arithmetic on them.
            std::mt19937 random{uint32_t(h)};
            std::uniform_real_distribution<float> any(-1, 1);
            std::vector<float> pairs(2 * h), twiddleCos(h), twiddleSin(h), weight(h);
            for (float& v : pairs) v = any(random);
            for (std::size_t k = 0; k < h; ++k) {
                twiddleCos[k] = float(std::cos(std::numbers::pi * double(k) / double(h)));
                twiddleSin[k] = float(-std::sin(std::numbers::pi * double(k) / double(h)));
                weight[k] = k % 5 == 0 ? 0.0f : 2.0f;  // some lines cut
            }
            const PackedTransform transform{pairs.data(), twiddleCos.data(), twiddleSin.data(), h};
            for (std::size_t lines : {h - 2, h}) {
                SCOPED_TRACE(std::string(RecordKernelsName(kernels)) + ", " +
                             std::to_string(lines) + " of " + std::to_string(h) + " lines");
                std::vector<float> amplitude(lines), plain(lines);
                const double power =
                    AmplitudesOfPacked(kernels, transform, weight.data(), amplitude.data(), lines);
                const double plainPower = AmplitudesOfPacked(RecordKernels::Plain, transform,
                                                             weight.data(), plain.data(), lines);
                EXPECT_NEAR(power, plainPower, 8 * SumTolerance(lines));
                for (std::size_t k = 0; k < lines; ++k) ASSERT_NEAR(amplitude[k], plain[k], 1e-5);
            }
        }
    }
}

// A probe's record of 1 mil peak at 5 mils per volt, around a gap of -8 V, eighty samples a turn:
// it reads 2 mils peak to peak wherever the record starts, on its crest (0 degrees), on the way
// down (90) or in its trough (180). A running low tracked as a high would read nearly nothing
// for the record that starts on its crest.
TEST(RecordKernels, AProbeRecordReadsItsPeakToPeakWhereverItStarts) {
    constexpr std::size_t n = 2047;
    constexpr double euPerVolt = 5, fullScale = 10 * euPerVolt;
    for (RecordKernels kernels : AvailableKernels()) {
        for (double start : {0.0, 90.0, 180.0}) {
            std::vector<float> raw(n), windowed(n), time(n);
            for (std::size_t i = 0; i < n; ++i) {
                const double degrees = start + 360.0 * double(i) / 80;
                raw[i] = float(-8 + 0.2 * std::cos(degrees * std::numbers::pi / 180));
            }
            const double mean = Mean(kernels, raw);
            const RecordSums sums = PrepareRecord(kernels, raw.data(), float(mean), euPerVolt,
                                                  nullptr, {}, windowed.data(), time.data(), n);
            EXPECT_NEAR(RunningPeakToPeak(time, sums.rest, fullScale), 2.0, 1e-4)
                << RecordKernelsName(kernels) << ", starting at " << start << " degrees";
        }
    }
}

}  // namespace
}  // namespace veltrim
