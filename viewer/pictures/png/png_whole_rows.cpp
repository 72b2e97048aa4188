/*
 * Cuts inflated rows where unfiltering can restart and gives each run after the first its own
 * thread. The first run is left to the caller, so thread n serves run n + 1.
 */
#include "viewer/pictures/png/png_whole_rows.h"

#include <algorithm>

namespace {

constexpr std::uint8_t LAST_FILTER = 4;  // Paeth
constexpr std::uint8_t SUB = 1;

}  // namespace

std::vector<std::uint32_t> independent_runs(const std::uint8_t* lines, std::size_t line, std::uint32_t count, int runs)
{
    for (std::uint32_t y = 0; y < count; ++y)
        if (lines[std::size_t(y) * line] > LAST_FILTER)
            return {0};
    std::vector<std::uint32_t> starts = {0};
    for (int run = 1; run < runs; ++run) {
        // From the run's share of the rows on, the first row that stands alone.
        auto y = std::uint32_t(std::uint64_t(count) * std::uint64_t(run) / std::uint64_t(runs));
        // Keeps the starts strictly rising, so no run is empty: with 10 rows and 4 runs, if run 1
        // slid from row 2 to row 6, run 2 searches from 7 instead of 5.
        y = std::max(y, starts.back() + 1);
        while (y < count && lines[std::size_t(y) * line] > SUB)
            ++y;
        if (y >= count)
            break;
        starts.push_back(y);
    }
    return starts;
}

UnfilteredRuns::UnfilteredRuns(std::uint8_t* lines, const PngFilteredRows& rows, const std::vector<std::uint32_t>& starts,
                               std::uint32_t count)
{
    threads_.reserve(starts.size());
    for (std::size_t run = 1; run < starts.size(); ++run) {
        const std::uint32_t end = run + 1 < starts.size() ? starts[run + 1] : count;
        std::uint8_t* const begin = lines + std::size_t(starts[run]) * rows.line();
        // `rows` is captured by reference and must outlive the threads.
        threads_.emplace_back([&rows, begin, rows_in_run = end - starts[run]] { rows.undo_alone(begin, rows_in_run); });
    }
}
