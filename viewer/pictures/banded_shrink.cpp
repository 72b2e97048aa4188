/*
 * Shrinks a picture by cutting the output rows into bands, one per thread. Each band narrows
 * source rows into its own ring of floats and sums them down into output lines, so bands share
 * only the result, where their rows are disjoint, and the stop flag. The lowest alpha of each band
 * is gathered once the threads have joined, to finish the image.
 */
#include "viewer/pictures/banded_shrink.h"

#include "viewer/pictures/lanczos_across.h"
#include "viewer/pictures/lanczos_down.h"
#include "viewer/pictures/lanczos_weights.h"
#include "viewer/pictures/shrink_failures.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

struct Shrink {
    const LanczosKernels& kernels;
    const RowAt& row_at;
    QSize source, target;
    int bands;
    ResultLines lines;
    const std::atomic<bool>& stopped;
};

// Output rows [begin, end), with the source rows they need narrowed into a ring of the most any one
// output row holds. Returns the lowest alpha of the rows narrowed.
std::uint8_t make_band(const Shrink& shrink, int begin, int end)
{
    const int source_height = shrink.source.height(), target_height = shrink.target.height();
    LanczosAcross across(shrink.source.width(), shrink.bands, shrink.target.width(), shrink.kernels);
    const int ring_rows = std::min(source_height, max_lanczos3_taps(source_height, target_height));
    std::vector<float> ring(std::size_t(ring_rows) * across.row_floats());
    // An output row's source rows are consecutive and no more than the ring holds, so no two share
    // a slot: with 6 slots, rows 4 to 9 take 4, 5, 0, 1, 2, 3.
    const auto slot = [&](int y) { return ring.data() + std::size_t(y % ring_rows) * across.row_floats(); };
    std::vector<float> sums(std::size_t(shrink.target.width()) * 4);
    std::vector<const float*> held;
    int narrowed = -1;  // the last row narrowed
    for (int out = begin; out < end && !shrink.stopped; ++out) {
        const LanczosTaps taps = lanczos3_taps(out, source_height, target_height);
        const int last = taps.first + int(taps.weights.size()) - 1;
        // Rows still in the ring from the output row before are not narrowed again: after rows 0
        // to 5, a row needing 2 to 7 narrows only 6 and 7.
        for (int y = std::max(narrowed + 1, taps.first); y <= last; ++y)
            across.narrow(shrink.row_at(y), slot(y));
        narrowed = last;
        held.clear();
        for (int y = taps.first; y <= last; ++y)
            held.push_back(slot(y));
        make_lanczos_row(shrink.kernels, taps, held.data(), sums.data(), shrink.lines.width, shrink.lines.line(out));
    }
    return across.lowest_alpha();
}

}  // namespace

QImage shrunk_in_bands(QSize source, int bands, QSize target, const RowAt& row_at, int threads,
                       const LanczosKernels& kernels)
{
    threads = std::clamp(threads, 1, target.height());
    QImage result = blank_lanczos_result(target, bands % 2 == 0);
    std::atomic<bool> stopped = false;
    const Shrink shrink{kernels, row_at, source, target, bands, ResultLines(result), stopped};
    std::vector<std::uint8_t> lowest_alpha(std::size_t(threads), 255);
    const auto make = [&](int band) {
        // Neighbouring bands share an edge, so no row is missed or made twice: 10 rows in 3 bands
        // split at 0, 3, 6 and 10. The product is taken in 64 bits lest it overflow.
        const auto edge = [&](int b) { return int(std::int64_t(target.height()) * b / threads); };
        lowest_alpha[std::size_t(band)] = make_band(shrink, edge(band), edge(band + 1));
    };
    ShrinkFailures failures(threads, [&] { stopped = true; });
    {
        // Leaving this block joins the workers, which must precede reading their failures and
        // alphas.
        std::vector<std::jthread> workers;
        // The first band on the calling thread, which also answers for starting the others.
        failures.run(0, [&] {
            for (int band = 1; band < threads; ++band)
                workers.emplace_back([&, band] { failures.run(band, [&] { make(band); }); });
            make(0);
        });
    }
    failures.rethrow_first();
    return finished_lanczos_result(std::move(result), *std::min_element(lowest_alpha.begin(), lowest_alpha.end()));
}
