#pragma once

#include "viewer/pictures/png/png_filtered_rows.h"

#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

// Where the `count` lines of a stream inflated whole split into at most `runs` runs that unfilter
// each on its own: the first row of each after the first needs no row above (filter None or Sub).
// The runs' first rows, 0 first. Only {0} when a row's filter type is unknown, so that the rows
// are unfiltered one window after another and end where a streamed picture's would.
std::vector<std::uint32_t> independent_runs(const std::uint8_t* lines, std::size_t line, std::uint32_t count, int runs);

// The runs after the first unfiltered in place, each on a thread of its own, joined at the latest
// when this goes.
class UnfilteredRuns {
public:
    UnfilteredRuns(std::uint8_t* lines, const PngFilteredRows& rows, const std::vector<std::uint32_t>& starts,
                   std::uint32_t count);
    // Waits until run `run` (1 or later) is unfiltered.
    void wait(std::size_t run) { threads_[run - 1].join(); }

private:
    std::vector<std::jthread> threads_;
};

// A picture's rows from its stream inflated whole. The first run of independent_runs is unfiltered
// in the same windows as StreamedRows, so that a faulty row ends the rows handed over where
// streaming would, and goes out while still in cache; the others are unfiltered meanwhile on
// threads of their own.
class WholeRows {
public:
    WholeRows(std::uint8_t* stream, std::size_t window_bytes, int threads)
        : stream_(stream), window_bytes_(window_bytes), threads_(threads)
    {
    }

    template <typename Take>
    PictureFailure next(PngFilteredRows& rows, std::uint32_t count, const Take& take)
    {
        std::uint8_t* const first = stream_ + at_;
        at_ += std::size_t(count) * rows.line();
        const std::vector<std::uint32_t> starts = independent_runs(first, rows.line(), count, threads_);
        UnfilteredRuns later(first, rows, starts, count);
        const std::uint32_t head = starts.size() > 1 ? starts[1] : count;
        Windows windows{first, rows_in_window(rows, head, window_bytes_) * rows.line()};
        if (PictureFailure failure = unfiltered_rows(windows, rows, head, windows.window / rows.line(), take))
            return failure;
        for (std::size_t run = 1; run < starts.size(); ++run) {
            later.wait(run);
            const std::uint32_t end = run + 1 < starts.size() ? starts[run + 1] : count;
            for (std::uint32_t y = starts[run]; y < end; ++y)
                take(y, rows.samples_of(first + std::size_t(y) * rows.line()));
        }
        return {};
    }

private:
    struct Windows {
        std::uint8_t* first;
        std::size_t window;
        std::size_t taken = 0;
        PngInflateAhead::Window next() { return {first + window * taken++, {}}; }
    };

    std::uint8_t* stream_;
    std::size_t window_bytes_;
    int threads_;
    std::size_t at_ = 0;
};
