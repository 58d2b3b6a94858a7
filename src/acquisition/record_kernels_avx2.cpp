/*
 * Runs the per-sample and per-line loops of a record eight floats at a time, and leaves the few
 * samples that fill no full turn to plain code. Callers ask Usable first, because the bodies hold
 * instructions that an older processor can't execute. The summing kernels share one pattern:
 * independent float registers gather partial results, which are joined lane by lane and then added
 * up in double. PrepareRest picks a chunk loop for the window and tables at hand, then passes the
 * first sample left over to PrepareSamples, and AmplitudesOfPacked likewise returns the line where
 * its caller must go on. On other architectures the same names exist as stubs behind a Usable that
 * returns false.
 */
#include "acquisition/record_kernels_avx2.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

// Turns the instructions on for one function at a time, so the rest of the program keeps its
// baseline. A helper that uses these intrinsics needs the mark too, or it can't be inlined into a
// marked caller.
#define VELTRIM_AVX2 __attribute__((target("avx2,fma")))

namespace veltrim::avx2 {
namespace {

// The eight lanes are added in double, so joining them costs no further single-precision rounding.
// A lane that is not a number makes the result not a number, which AllFinite relies on.
VELTRIM_AVX2 double Total(__m256 lanes) {
    alignas(32) float v[8];
    // The aligned store needs a 32-byte boundary, hence the alignas on the array.
    _mm256_store_ps(v, lanes);
    double sum = 0;
    for (float x : v) sum += x;
    return sum;
}

VELTRIM_AVX2 float Highest(__m256 lanes) {
    alignas(32) float v[8];
    _mm256_store_ps(v, lanes);
    float high = v[0];
    for (float x : v) high = x > high ? x : high;
    return high;
}

// x - x: 0 for a finite sample, not a number otherwise.
VELTRIM_AVX2 inline __attribute__((always_inline)) __m256 Zeroed(const float* p) {
    // Infinity minus infinity is not a number, so one subtraction catches both kinds of bad
    // sample. It needs strict floating-point rules: a build that assumes finite arithmetic could
    // fold x - x to 0.
    const __m256 v = _mm256_loadu_ps(p);
    return _mm256_sub_ps(v, v);
}

VELTRIM_AVX2 float Lowest(__m256 lanes) {
    alignas(32) float v[8];
    _mm256_store_ps(v, lanes);
    float low = v[0];
    for (float x : v) low = x < low ? x : low;
    return low;
}

}  // namespace

bool Usable() {
    // Both features are tested because the kernels are compiled for both. The static is
    // initialised on the first call, and later calls just read it.
    static const bool usable = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return usable;
}

// Each float lane takes one sample in 32, so its running sum stays smaller and loses less to
// rounding than a single float sum would. An empty record gives 0; dividing by n is left to the
// caller.
VELTRIM_AVX2 double Sum(const float* x, std::size_t n) {
    // Four registers: the additions of one wait on nothing but their own, four steps back.
    __m256 s0 = _mm256_setzero_ps(), s1 = s0, s2 = s0, s3 = s0;
    std::size_t i = 0;
    // For n = 70, two turns take samples 0..63 and the loop after them adds the last six in
    // double.
    for (; i + 32 <= n; i += 32) {
        s0 = _mm256_add_ps(s0, _mm256_loadu_ps(x + i));
        s1 = _mm256_add_ps(s1, _mm256_loadu_ps(x + i + 8));
        s2 = _mm256_add_ps(s2, _mm256_loadu_ps(x + i + 16));
        s3 = _mm256_add_ps(s3, _mm256_loadu_ps(x + i + 24));
    }
    double sum = Total(_mm256_add_ps(_mm256_add_ps(s0, s1), _mm256_add_ps(s2, s3)));
    for (; i < n; ++i) sum += x[i];
    return sum;
}

// The sums exist to remember a bad sample: once a lane is not a number, no later addition brings
// it back. An empty record counts as finite.
VELTRIM_AVX2 bool AllFinite(const float* x, std::size_t n) {
    // As the SSE2 loop: x - x is 0 only for a finite sample.
    __m256 s0 = _mm256_setzero_ps(), s1 = s0, s2 = s0, s3 = s0;
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        s0 = _mm256_add_ps(s0, Zeroed(x + i));
        s1 = _mm256_add_ps(s1, Zeroed(x + i + 8));
        s2 = _mm256_add_ps(s2, Zeroed(x + i + 16));
        s3 = _mm256_add_ps(s3, Zeroed(x + i + 24));
    }
    float rest = 0;
    for (; i < n; ++i) rest += x[i] - x[i];
    // Finite samples leave exactly 0 here, whereas a value that is not a number compares unequal
    // to 0 and gives false.
    return Total(_mm256_add_ps(_mm256_add_ps(s0, s1), _mm256_add_ps(s2, s3))) + rest == 0;
}

VELTRIM_AVX2 void SubtractMean(const float* __restrict raw, float mean, float* __restrict centred,
                               std::size_t n) {
    const __m256 m = _mm256_set1_ps(mean);
    std::size_t i = 0;
    // The test is on i + 8, so no load or store passes the end: for n = 20, two turns cover 16
    // samples and the plain loop takes four.
    for (; i + 8 <= n; i += 8) {
        _mm256_storeu_ps(centred + i, _mm256_sub_ps(_mm256_loadu_ps(raw + i), m));
    }
    for (; i < n; ++i) centred[i] = raw[i] - mean;
}

namespace {

// The accumulators of one set of eight lanes of PrepareRest.
struct PrepareLanes {
    // The squares and extremes are of the time record, the cosine and sine sums of the windowed
    // one. Without tables those last two keep their starting zeros, so they can be added to the
    // totals regardless.
    __m256 squares, high, low, cosine, sine;
};

// Eight samples from k: the window and the tables are tested at compile time, each case its own
// loop, so the loop holds only the work its channel needs.
template <bool kWindow, bool kDots>
VELTRIM_AVX2 inline __attribute__((always_inline)) void PrepareEight(
    const float* __restrict raw, __m256 mean, __m256 eu, const float* __restrict window,
    const float* __restrict cosine, const float* __restrict sine, float* __restrict windowed,
    float* __restrict time, std::size_t k, PrepareLanes& lanes) {
    const __m256 centred = _mm256_sub_ps(_mm256_loadu_ps(raw + k), mean);
    const __m256 t = _mm256_mul_ps(centred, eu);
    // Without a window the pointer may be null, and the constant condition keeps the load from
    // being reached.
    const __m256 w = kWindow ? _mm256_mul_ps(centred, _mm256_loadu_ps(window + k)) : centred;
    _mm256_storeu_ps(time + k, t);
    _mm256_storeu_ps(windowed + k, w);
    lanes.squares = _mm256_fmadd_ps(t, t, lanes.squares);
    lanes.high = _mm256_max_ps(lanes.high, t);
    lanes.low = _mm256_min_ps(lanes.low, t);
    // The table pointers may be null when kDots is false, so these loads must stay inside the
    // branch.
    if constexpr (kDots) {
        lanes.cosine = _mm256_fmadd_ps(w, _mm256_loadu_ps(cosine + k), lanes.cosine);
        lanes.sine = _mm256_fmadd_ps(w, _mm256_loadu_ps(sine + k), lanes.sine);
    }
}

// Covers samples from 1 in blocks of sixteen and returns the first one not done. For n = 40 the
// blocks start at 1 and 17, and 33 is returned, leaving samples 33..39. Below n = 17 no block
// runs, and the sums come back with their values unchanged.
template <bool kWindow, bool kDots>
VELTRIM_AVX2 std::size_t PrepareChunks(const float* __restrict raw, float mean, float euPerVolt,
                                       const float* __restrict window,
                                       const float* __restrict cosine, const float* __restrict sine,
                                       float* __restrict windowed, float* __restrict time,
                                       std::size_t n, RecordSums& sums) {
    const __m256 m = _mm256_set1_ps(mean);
    const __m256 eu = _mm256_set1_ps(euPerVolt);
    const __m256 zero = _mm256_setzero_ps();
    // One value seeds both the highs and the lows, which holds because PrepareRecord sets
    // rest.high and rest.low alike to sample 1. Starting from zero instead would report a false
    // extreme for a record that lies wholly above or below zero.
    const __m256 start = _mm256_set1_ps(sums.rest.high);
    // Two sets of accumulators, sixteen samples a turn, so that no multiply-add waits on the one
    // before it.
    PrepareLanes a{zero, start, start, zero, zero}, b = a;
    std::size_t i = 1;
    for (; i + 16 <= n; i += 16) {
        PrepareEight<kWindow, kDots>(raw, m, eu, window, cosine, sine, windowed, time, i, a);
        PrepareEight<kWindow, kDots>(raw, m, eu, window, cosine, sine, windowed, time, i + 8, b);
    }
    // The sums are added to, since they already hold sample 0. The extremes below can be
    // overwritten, since the lanes started from their earlier value.
    sums.sumOfSquares += Total(_mm256_add_ps(a.squares, b.squares));
    sums.rest.high = Highest(_mm256_max_ps(a.high, b.high));
    sums.rest.low = Lowest(_mm256_min_ps(a.low, b.low));
    sums.dots.first += Total(_mm256_add_ps(a.cosine, b.cosine));
    sums.dots.second += Total(_mm256_add_ps(a.sine, b.sine));
    return i;
}

}  // namespace

VELTRIM_AVX2 void PrepareRest(const float* __restrict raw, float mean, float euPerVolt,
                              const float* __restrict window, const PhasorTables& tables,
                              float* __restrict windowed, float* __restrict time, std::size_t n,
                              RecordSums& sums) {
    // One table without the other counts as none, the same test PrepareSamples makes for the
    // remainder.
    const bool dots = tables.cosine && tables.sine;
    // The choice is made once per record, so the inner loop carries no test of its own.
    const auto chunks = window ? (dots ? PrepareChunks<true, true> : PrepareChunks<true, false>)
                               : (dots ? PrepareChunks<false, true> : PrepareChunks<false, false>);
    std::size_t i =
        chunks(raw, mean, euPerVolt, window, tables.cosine, tables.sine, windowed, time, n, sums);
    // Must follow the chunk loop: it continues from the sums and extremes left there, starting at
    // the returned index.
    PrepareSamples(raw, mean, euPerVolt, window, tables, windowed, time, i, n, sums);
}

VELTRIM_AVX2 DotPair DotWithPair(const float* __restrict x, const float* __restrict cosine,
                                 const float* __restrict sine, std::size_t n) {
    // Two registers for each of the two sums, so the multiply-adds of samples i..i+7 and i+8..i+15
    // don't wait on each other.
    __m256 c0 = _mm256_setzero_ps(), c1 = c0, s0 = c0, s1 = c0;
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m256 a = _mm256_loadu_ps(x + i);
        const __m256 b = _mm256_loadu_ps(x + i + 8);
        c0 = _mm256_fmadd_ps(a, _mm256_loadu_ps(cosine + i), c0);
        s0 = _mm256_fmadd_ps(a, _mm256_loadu_ps(sine + i), s0);
        c1 = _mm256_fmadd_ps(b, _mm256_loadu_ps(cosine + i + 8), c1);
        s1 = _mm256_fmadd_ps(b, _mm256_loadu_ps(sine + i + 8), s1);
    }
    DotPair sums{Total(_mm256_add_ps(c0, c1)), Total(_mm256_add_ps(s0, s1))};
    // The remainder is multiplied and added in double; for n = 20 that is samples 16..19.
    for (; i < n; ++i) {
        sums.first += double(x[i]) * cosine[i];
        sums.second += double(x[i]) * sine[i];
    }
    return sums;
}

namespace {

// Eight complex values from p, parted into real and imaginary, in the order the permutation
// index `order` gives them. The shuffles part them within each half of the register, which
// leaves values 0 1 4 5 | 2 3 6 7.
VELTRIM_AVX2 inline __attribute__((always_inline)) void Part(const float* p, __m256i order,
                                                             __m256& re, __m256& im) {
    const __m256 low = _mm256_loadu_ps(p);       // values 0..3
    const __m256 high = _mm256_loadu_ps(p + 8);  // values 4..7
    // Even positions hold real parts and odd ones imaginary parts, so the two shuffles differ just
    // in which positions they pick.
    re = _mm256_permutevar8x32_ps(_mm256_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0)), order);
    im = _mm256_permutevar8x32_ps(_mm256_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1)), order);
}

}  // namespace

VELTRIM_AVX2 std::size_t AmplitudesOfPacked(const PackedTransform& t,
                                            const float* __restrict weight,
                                            float* __restrict amplitude, std::size_t from,
                                            std::size_t lines, double& power) {
    const float* __restrict pairs = t.pairs;
    const std::size_t h = t.half;
    // In order, and reversed: the partners of lines k..k+7 are h-k down to h-k-7.
    const __m256i forward = _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7);
    // Value 7 sits at place 7 of the shuffled register, 6 at 6, 5 at 3 and 4 at 2, and so on down
    // to value 0 at place 0. Lane 0 thus receives the partner of line k, lane 7 that of line k +
    // 7.
    const __m256i backward = _mm256_setr_epi32(7, 6, 3, 2, 5, 4, 1, 0);
    const __m256 quarter = _mm256_set1_ps(0.25f);
    __m256 total = _mm256_setzero_ps();
    std::size_t k = from;
    // The partners stay inside Z while h - k - 7 >= 1.
    for (; k + 8 <= lines && k + 8 <= h; k += 8) {
        __m256 ar, ai, br, bi;
        Part(pairs + 2 * k, forward, ar, ai);
        Part(pairs + 2 * (h - k - 7), backward, br, bi);
        // b = conj Z[h - k]: the sums and differences below take its imaginary part negated.
        const __m256 sr = _mm256_add_ps(ar, br), si = _mm256_sub_ps(ai, bi);
        const __m256 dr = _mm256_sub_ps(ar, br), di = _mm256_add_ps(ai, bi);
        const __m256 wr = _mm256_loadu_ps(t.twiddleCos + k);
        const __m256 wi = _mm256_loadu_ps(t.twiddleSin + k);
        // The product (wr + j wi)(dr + j di) times -j has real part wr di + wi dr and imaginary
        // part wi di - wr dr. These are the brackets added to sr and si.
        const __m256 xr = _mm256_add_ps(sr, _mm256_fmadd_ps(wr, di, _mm256_mul_ps(wi, dr)));
        const __m256 xi = _mm256_add_ps(si, _mm256_fmsub_ps(wi, di, _mm256_mul_ps(wr, dr)));
        const __m256 squared = _mm256_fmadd_ps(xr, xr, _mm256_mul_ps(xi, xi));
        const __m256 p =
            _mm256_mul_ps(_mm256_mul_ps(squared, quarter), _mm256_loadu_ps(weight + k));
        _mm256_storeu_ps(amplitude + k, _mm256_sqrt_ps(p));
        // Adds the weighted square rather than the amplitude, so the total is the power of these
        // lines.
        total = _mm256_add_ps(total, p);
    }
    power += Total(total);
    return k;
}

// Rotates each point (a, b) by the complex factor c + j s: with c = 0 and s = 1, the point (1, 0)
// becomes (0, 1). The outputs must not overlap the inputs, as the restrict pointers promise.
VELTRIM_AVX2 void TurnPhasors(const float* __restrict fromCos, const float* __restrict fromSin,
                              float c, float s, float* __restrict cosine, float* __restrict sine,
                              std::size_t n) {
    const __m256 vc = _mm256_set1_ps(c);
    const __m256 vs = _mm256_set1_ps(s);
    std::size_t k = 0;
    for (; k + 8 <= n; k += 8) {
        const __m256 a = _mm256_loadu_ps(fromCos + k);
        const __m256 b = _mm256_loadu_ps(fromSin + k);
        // The product s b is rounded first, then c a minus it is rounded once. The last bit can
        // therefore differ from the plain loop.
        _mm256_storeu_ps(cosine + k, _mm256_fmsub_ps(vc, a, _mm256_mul_ps(vs, b)));
        _mm256_storeu_ps(sine + k, _mm256_fmadd_ps(vc, b, _mm256_mul_ps(vs, a)));
    }
    for (; k < n; ++k) {
        cosine[k] = c * fromCos[k] - s * fromSin[k];
        sine[k] = c * fromSin[k] + s * fromCos[k];
    }
}

}  // namespace veltrim::avx2

#else

// Elsewhere the SSE2 and plain loops of record_kernels.cpp serve.
namespace veltrim::avx2 {
// With false here, record_kernels.cpp takes its own loops and calls none of the stubs below; they
// exist so that the program links.
bool Usable() { return false; }
double Sum(const float*, std::size_t) { return 0; }
bool AllFinite(const float*, std::size_t) { return false; }
void SubtractMean(const float*, float, float*, std::size_t) {}
void PrepareRest(const float*, float, float, const float*, const PhasorTables&, float*, float*,
                 std::size_t, RecordSums&) {}
DotPair DotWithPair(const float*, const float*, const float*, std::size_t) { return {}; }
// Handing back `from` reports that no line was done and leaves the power untouched.
std::size_t AmplitudesOfPacked(const PackedTransform&, const float*, float*, std::size_t from,
                               std::size_t, double&) {
    return from;
}
void TurnPhasors(const float*, const float*, float, float, float*, float*, std::size_t) {}
}  // namespace veltrim::avx2

#endif
