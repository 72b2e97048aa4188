/*
 * Checks the sets of SIMD kernels this processor can run: that each is complete and named alike
 * throughout, that the chosen one leads the list, and that TNWL_SIMD cuts the list down to one.
 * Each set's 16-bit rounding is then compared with to_8bit over all sample values.
 */
#include "viewer/pictures/png_rows.h"
#include "viewer/pictures/simd_sets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

bool forced() { return std::getenv("TNWL_SIMD") != nullptr; }

}  // namespace

TEST(SimdSets, EverySetHasEveryKernelAndTheChosenOneComesFirst)
{
    const std::vector<const SimdSet*> sets = runnable_simd_sets();
    ASSERT_FALSE(sets.empty());
    // Compares addresses: the first entry has to be the chosen set itself, not an equal copy.
    EXPECT_EQ(sets.front(), &simd_set());
    std::set<std::string> names;
    for (const SimdSet* set : sets) {
        EXPECT_TRUE(names.insert(set->name).second) << set->name;
        EXPECT_STREQ(set->unfilters->name, set->name);
        EXPECT_STREQ(set->lanczos->name, set->name);
        EXPECT_NE(set->round_16bit, nullptr);
        EXPECT_NE(set->clear_upper, nullptr);
    }
    if (!forced()) {
        EXPECT_STREQ(sets.back()->name, "plain") << "the oracle runs wherever the tests do";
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
    // The variable may name a set this processor lacks, and then another one is chosen, so only
    // "plain" can be required to match exactly.
    if (wanted == "plain") {
        EXPECT_EQ(chosen, "plain") << "every processor has the plain set";
    }
}

// Every sample value, in runs long enough for each set's wide loop and with every length of tail.
TEST(SimdSets, EachSetRoundsSixteenBitSamplesAsThePlainFormula)
{
    std::vector<std::uint8_t> samples;
    for (int value = 0; value < 65536; ++value) {
        // High byte first: 0x1234 is stored as 0x12, 0x34.
        samples.push_back(std::uint8_t(value >> 8));
        samples.push_back(std::uint8_t(value));
    }
    for (const SimdSet* set : runnable_simd_sets())
        for (const std::size_t count : {std::size_t(1), std::size_t(15), std::size_t(17), std::size_t(65536)}) {
            // Each run ends at 65535, so 17 samples start at value 65519, and only the longest run
            // covers every value.
            const std::size_t first = 65536 - count;
            std::vector<std::uint8_t> out(count);
            set->round_16bit(samples.data() + 2 * first, count, out.data());
            for (std::size_t i = 0; i < count; ++i)
                ASSERT_EQ(out[i], to_8bit(std::uint16_t(first + i))) << set->name << ": " << first + i;
        }
}
