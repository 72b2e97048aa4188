/*
 * Resamples a picture region by cutting its output rows into contiguous bands, one per thread, all
 * writing into one shared image. Each band keeps its own LanczosBand, whose lowest alpha is
 * gathered once all threads have joined.
 */
#include "viewer/pictures/shrink/shrink.h"

#include "viewer/pictures/shrink/lanczos_band.h"
#include "viewer/pictures/shrink/lanczos_down.h"
#include "viewer/pictures/shrink/shrink_failures.h"

#include <algorithm>
#include <optional>
#include <thread>
#include <vector>

std::optional<QImage> resampled_in_bands(const ResampleRegion& plan, int channels, const SourceRow& row_at, int threads,
                                         const std::stop_token& stop, const LanczosKernels& kernels)
{
    const QRect region = plan.region;
    // No more threads than output rows, so that no band is empty; the region must have at least
    // one row.
    threads = std::clamp(threads, 1, region.height());
    QImage result = blank_lanczos_result(region.size(), channels % 2 == 0);
    const ResultLines lines(result);
    // Sized before any thread starts, so each one fills its own element and nothing moves.
    std::vector<std::optional<LanczosBand>> made(static_cast<std::size_t>(threads));
    const auto make = [&](int band) {
        // Neighbouring bands share an edge, so rows are neither skipped nor made twice: 10 rows
        // over 3 threads split at 0, 3, 6 and 10.
        const auto edge = [&](int b) { return region.top() + int(std::int64_t(region.height()) * b / threads); };
        LanczosBand& made_here = made[std::size_t(band)].emplace(plan, channels, kernels);
        // One row at a time, so that a stop is seen soon; the rows narrowed for one stay for the next.
        for (int out = edge(band); out < edge(band + 1) && !stop.stop_requested(); ++out)
            made_here.make(out, out + 1, lines, row_at);
    };
    ShrinkFailures failures(threads, [] {});
    {
        std::vector<std::jthread> workers;
        // The first band on the calling thread, which also answers for starting the others.
        failures.run(0, [&] {
            for (int band = 1; band < threads; ++band)
                workers.emplace_back([&, band] { failures.run(band, [&] { make(band); }); });
            make(0);
        });
    }
    // The workers were joined as their vector left scope, so every failure is recorded by now.
    failures.rethrow_first();
    if (stop.stop_requested())
        return std::nullopt;
    return finished_lanczos_result(std::move(result), lowest_alpha_of(made));
}

std::optional<QImage> shrunk_in_bands(QSize source, int channels, QSize target, const SourceRow& row_at, int threads,
                                      const std::stop_token& stop, const LanczosKernels& kernels)
{
    return resampled_in_bands(ResampleRegion::whole(source, target), channels, row_at, threads, stop, kernels);
}
