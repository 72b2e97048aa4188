#include "viewer/pictures/png/png_whole_rows.h"

#include <gtest/gtest.h>

#include <vector>

// Runs start at rows that need no row above, near each run's share of the rows, and a stream with
// an unknown filter type is one run.
TEST(PngWholeRows, RunsStartWhereARowNeedsNoRowAbove)
{
    const struct {
        std::vector<std::uint8_t> filters;
        int runs;
        std::vector<std::uint32_t> starts;
    } cases[] = {
        {{2, 2, 1, 2, 0, 2, 2, 2}, 4, {0, 2, 4}},
        {{0, 0, 0, 0, 0, 0, 0, 0}, 4, {0, 2, 4, 6}},
        {{0, 1, 1, 1}, 8, {0, 1, 2, 3}},
        {{4, 3, 2, 4, 3, 2}, 3, {0}},
        {{0, 0, 0, 0, 0, 0}, 1, {0}},
        {{0, 1, 0, 9, 0, 1}, 3, {0}},
        {{}, 4, {0}},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> lines;
        for (const std::uint8_t filter : c.filters)
            lines.insert(lines.end(), {filter, 7, 7});
        EXPECT_EQ(independent_runs(lines.data(), 3, std::uint32_t(c.filters.size()), c.runs), c.starts)
            << c.filters.size() << " rows in " << c.runs;
    }
}
