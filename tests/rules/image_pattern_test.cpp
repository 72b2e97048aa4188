/*
 * Runs a table of file names through IMAGE_PATTERN.match, where each row gives a name and either
 * the chapter and page digits expected from it or no value when the name must be refused. One loop
 * checks the whole table, so a new case needs only a new row. The accepted rows show that decimal
 * digits of other scripts come back as ASCII digits without leading zeros, and the refused rows
 * show that nothing may stand before, between or after the parts of the name.
 */
#include "viewer/rules/episode_scan.h"

#include "tests/support/scan_test_support.h"

#include <gtest/gtest.h>

namespace {

struct PatternCase {
    std::string name;
    std::optional<SpreadNumbers> numbers;
};

// Forty digits are more than a 64-bit integer holds, so the row built from them passes only while
// numbers are kept as text. It must stay above the table, which copies it during initialisation.
const std::string FORTY_NINES(40, '9');

const PatternCase PATTERN_CASES[] = {
    {"1-3.png", SpreadNumbers{"1", "3"}},
    {"01-003.png", SpreadNumbers{"1", "3"}},
    {"0-0.png", SpreadNumbers{"0", "0"}},
    {"00-000.png", SpreadNumbers{"0", "0"}},
    {"12-345.png", SpreadNumbers{"12", "345"}},
    {"1-3.PNG", SpreadNumbers{"1", "3"}},
    {"1-3.Png", SpreadNumbers{"1", "3"}},
    {"1-3.pNg", SpreadNumbers{"1", "3"}},
    {"１-３.png", SpreadNumbers{"1", "3"}},             // fullwidth
    {"١-٠٣.png", SpreadNumbers{"1", "3"}},             // Arabic-Indic
    {"𝟏-𝟎𝟑.png", SpreadNumbers{"1", "3"}},             // mathematical bold, beyond U+FFFF
    {"1٢-３.png", SpreadNumbers{"12", "3"}},            // digits of mixed scripts
    {"0" + FORTY_NINES + "-" + FORTY_NINES + ".png", SpreadNumbers{FORTY_NINES, FORTY_NINES}},
    {" 1-3.png", std::nullopt},
    {"1-3.png ", std::nullopt},
    {"+1-3.png", std::nullopt},
    {"-1-3.png", std::nullopt},
    {"1--3.png", std::nullopt},
    {"1-+3.png", std::nullopt},
    {"1-3-5.png", std::nullopt},
    {"1-.png", std::nullopt},
    {"-3.png", std::nullopt},
    {"1_3.png", std::nullopt},
    {"1−3.png", std::nullopt},                          // U+2212 MINUS SIGN
    {"1-1a.png", std::nullopt},
    {"1-3.png.png", std::nullopt},
    {"1-3.png\n", std::nullopt},
    {"1-3.txt", std::nullopt},
    {"1-3png", std::nullopt},
    {"1-3.pn", std::nullopt},
    {"①-3.png", std::nullopt},                          // No, not Nd
    {"Ⅰ-3.png", std::nullopt},                          // Nl, not Nd
    {"1-3\xff.png", std::nullopt},
    {"\xff-3.png", std::nullopt},
};

TEST(ImagePattern, MatchesWholeNameAndReadsDigitValues)
{
    for (const PatternCase& c : PATTERN_CASES) {
        SCOPED_TRACE(c.name);
        const std::optional<SpreadNumbers> numbers = IMAGE_PATTERN.match(c.name);
        // An ASSERT, because the block below reads c.numbers as soon as the name matched, and a
        // name wrongly accepted has none.
        ASSERT_EQ(numbers.has_value(), c.numbers.has_value());
        if (numbers) {
            EXPECT_EQ(numbers->chapter, c.numbers->chapter);
            EXPECT_EQ(numbers->page, c.numbers->page);
        }
    }
}

}  // namespace
