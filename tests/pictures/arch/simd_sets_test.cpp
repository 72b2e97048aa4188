/*
 * Runs the kernels of each instruction set this processor can use and holds their results against
 * the plain set, which is the reference. The sets come from runnable_simd_sets(); their 16-bit
 * rounding is checked against to_8bit(), and their Lanczos passes go through lanczos_results(),
 * which feeds equal input to whichever kernels it is handed. The TNWL_SIMD environment variable
 * changes what is expected of the list: with it the list holds one set, without it the plain set
 * must come last.
 */
#include "viewer/pictures/shrink/lanczos_across.h"
#include "viewer/pictures/png/png_rows.h"
#include "viewer/pictures/arch/simd_sets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Setting the variable to an empty value counts as forcing too, since getenv returns null just for
// an unset one.
bool forced() { return std::getenv("TNWL_SIMD") != nullptr; }

// What a set's Lanczos kernels make of random rows: both passes' floats and the rounded bytes.
struct LanczosResults {
    std::vector<float> narrowed, summed;
    std::vector<std::uint8_t> rounded;
};

LanczosResults lanczos_results(const LanczosKernels& kernels, int channels)
{
    // The fixed seed gives each call the same samples and rows, so two calls with equal channels
    // differ in nothing but their kernels.
    std::mt19937 random(5);
    std::vector<std::uint8_t> samples(std::size_t(1001) * std::size_t(channels));
    for (std::uint8_t& sample : samples)
        sample = std::uint8_t(random());
    LanczosResults results;
    LanczosAcross across(1001, channels, 97, kernels);
    results.narrowed.resize(across.row_floats());
    across.narrow(samples.data(), results.narrowed.data());
    constexpr int ROWS = 7;
    // 148 floats are 37 pixels of four channels. Neither 148 by eights nor 37 by fours comes out
    // even, so loops that wide are left with a tail to finish.
    constexpr std::size_t FLOATS = 4 * 37;
    std::vector<std::vector<float>> rows(ROWS, std::vector<float>(FLOATS));
    std::vector<const float*> row_starts;
    // The levels pass both ends of 0 to 255, so that sums outside a byte's range can reach
    // round().
    std::uniform_real_distribution<float> level(-20.0f, 300.0f);
    for (std::vector<float>& row : rows) {
        for (float& f : row)
            f = level(random);
        row_starts.push_back(row.data());
    }
    // The weights add up to 1, which keeps a sum near the level of its rows, while the negative
    // ones let it overshoot.
    const float weights[ROWS] = {-0.02f, 0.1f, 0.31f, 0.45f, 0.2f, -0.05f, 0.01f};
    results.summed.resize(FLOATS);
    kernels.sum_down(row_starts.data(), weights, ROWS, FLOATS, results.summed.data());
    results.rounded.resize(FLOATS);
    // The count here is in pixels, not floats: 37 of them fill the 148 bytes.
    kernels.round(results.summed.data(), int(FLOATS / 4), results.rounded.data());
    return results;
}

}  // namespace

TEST(SimdSets, EverySetHasEveryKernelAndTheChosenOneComesFirst)
{
    const std::vector<const SimdSet*> sets = runnable_simd_sets();
    ASSERT_FALSE(sets.empty());
    // Compares addresses, so the list must point at the very object simd_set() returns, not at an
    // equal one.
    EXPECT_EQ(sets.front(), &simd_set());
    std::set<std::string> names;
    for (const SimdSet* set : sets) {
        EXPECT_TRUE(names.insert(set->name).second) << set->name;
        EXPECT_STREQ(set->unfilters->name, set->name);
        EXPECT_STREQ(set->lanczos->name, set->name);
        EXPECT_NE(set->round_16bit, nullptr);
        EXPECT_NE(set->clear_upper, nullptr);
    }
    EXPECT_STREQ(plain_simd_set().name, "plain");
    // A forced list has a single entry, which need not be the plain set.
    if (!forced()) {
        EXPECT_EQ(sets.back(), &plain_simd_set()) << "the oracle runs wherever the tests do";
    }
}

// Run once with TNWL_SIMD naming each set and once naming none this processor has.
TEST(SimdSets, TheSetTheEnvironmentNamesIsTheOnlyOneRun)
{
    if (!forced())
        GTEST_SKIP() << "TNWL_SIMD is not set";
    ASSERT_EQ(runnable_simd_sets().size(), 1u);
    EXPECT_EQ(runnable_simd_sets().front(), &simd_set());
    const std::string wanted = std::getenv("TNWL_SIMD"), chosen = simd_set().name;
    const std::set<std::string> known = {"plain", "sse2", "avx2", "neon"};
    EXPECT_TRUE(known.contains(chosen)) << chosen;
    // Another name may ask for a set this processor lacks, so for those the chosen set has just to
    // be a known one.
    if (wanted == "plain") {
        EXPECT_EQ(chosen, "plain") << "every processor has the plain set";
    }
}

// Every sample value, in runs long enough for each set's wide loop and with every length of tail.
TEST(SimdSets, EachSetRoundsSixteenBitSamplesAsThePlainFormula)
{
    // Each sample is stored high byte first, as PNG does, so value v lies at bytes 2v and 2v + 1.
    std::vector<std::uint8_t> samples;
    for (int value = 0; value < 65536; ++value) {
        samples.push_back(std::uint8_t(value >> 8));
        samples.push_back(std::uint8_t(value));
    }
    for (const SimdSet* set : runnable_simd_sets())
        for (const std::size_t count : {std::size_t(1), std::size_t(15), std::size_t(17), std::size_t(65536)}) {
            // Each run ends at the last value: a count of 17 covers 65519 to 65535, and a count of
            // 65536 covers every value.
            const std::size_t first = 65536 - count;
            std::vector<std::uint8_t> out(count);
            set->round_16bit(samples.data() + 2 * first, count, out.data());
            for (std::size_t i = 0; i < count; ++i)
                ASSERT_EQ(out[i], to_8bit(std::uint16_t(first + i))) << set->name << ": " << first + i;
        }
}

// The SSE2 and NEON sets multiply and add apart in the plain set's order, so their floats are the
// plain ones to the bit, and so the pixels of x86 and Arm; AVX2's fused multiply-adds round once
// where the others round twice.
TEST(SimdSets, EachSetsLanczosKernelsMatchThePlainOnes)
{
    const LanczosKernels& plain = *plain_simd_set().lanczos;
    for (const SimdSet* set : runnable_simd_sets())
        for (const int channels : {1, 2, 3, 4}) {
            const LanczosResults got = lanczos_results(*set->lanczos, channels);
            const LanczosResults expected = lanczos_results(plain, channels);
            const std::string where = std::string(set->name) + ", " + std::to_string(channels) + " channels";
            if (std::string(set->name) != "avx2") {
                EXPECT_EQ(got.narrowed, expected.narrowed) << where;
                EXPECT_EQ(got.summed, expected.summed) << where;
                EXPECT_EQ(got.rounded, expected.rounded) << where;
                continue;
            }
            // A sum within the tolerance can still round to the neighbouring byte, so for AVX2 the
            // floats are compared and the bytes are not.
            for (std::size_t i = 0; i < got.narrowed.size(); ++i)
                ASSERT_NEAR(got.narrowed[i], expected.narrowed[i], 1e-3f) << where << " at " << i;
            for (std::size_t i = 0; i < got.summed.size(); ++i)
                ASSERT_NEAR(got.summed[i], expected.summed[i], 1e-3f) << where << " at " << i;
        }
}
