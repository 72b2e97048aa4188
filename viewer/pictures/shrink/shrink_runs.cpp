/*
 * Splits the output rows into runs that threads take in turn, and makes one thread's share.
 * plan_shrink_runs() sizes the runs and limits the threads to what the ring can feed at once.
 * make_shrink_runs() waits for rows as its band asks for them and releases them run by run, so
 * that their slots can be refilled.
 */
#include "viewer/pictures/shrink/shrink_runs.h"

#include <algorithm>
#include <cstdint>

namespace {

// The rows end before a run is made: the feed failed, or another shrinking thread did.
struct RowsOver {};

}  // namespace

ShrinkRuns plan_shrink_runs(QSize source, QSize target, std::size_t row_bytes, int threads, std::size_t ring_bytes)
{
    // From 4000 rows to 1000, with 8 threads and room for 600 rows: taps 26, step 4, rows 26, span
    // 130, so 600 / 130 gives 4 threads and a ring of 520 rows.
    const int taps = std::min(source.height(), max_lanczos3_taps(source.height(), target.height()));
    const int step = (source.height() + target.height() - 1) / target.height();
    const int rows = std::clamp(4 * taps / step, 1, target.height());
    const int span = std::min(source.height(), rows * step + taps);  // the most source rows a run reads
    const int affordable = int(std::min<std::size_t>(ring_bytes / row_bytes, std::size_t(source.height())));
    const int run_count = (target.height() + rows - 1) / rows;
    threads = std::clamp(affordable / span, 1, std::clamp(threads, 1, run_count));
    return {rows, threads, std::min(source.height(), threads * span)};
}

void make_shrink_runs(const RunsShrink& shrink, int reader, LanczosBand& band)
{
    std::uint64_t published = 0;
    const SourceRow row = [&](int y) {
        if (std::uint64_t(y) >= published && (published = shrink.rows.wait_for(reader, std::uint64_t(y) + 1)) == 0)
            throw RowsOver();
        return shrink.rows.row(std::uint64_t(y));
    };
    const int run_rows = shrink.runs.rows, height = shrink.target.height();
    try {
        for (int begin = reader * run_rows; begin < height; begin += shrink.runs.threads * run_rows) {
            shrink.rows.release_below(reader, std::uint64_t(lanczos3_taps(begin, shrink.source.height(), height).first));
            band.make(begin, std::min(height, begin + run_rows), shrink.lines, row);
        }
    } catch (const RowsOver&) {
        return;
    }
    // Without this, the rows of this reader's last run would stay held and block the decoding
    // side.
    shrink.rows.release_below(reader, RowHandoff::ALL_ROWS);
}
