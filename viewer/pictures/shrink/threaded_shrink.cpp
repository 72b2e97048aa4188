#include "viewer/pictures/shrink/shrink.h"

#include "app/platform/large_buffer.h"
#include "viewer/pictures/shrink/lanczos_across.h"
#include "viewer/pictures/shrink/lanczos_band.h"
#include "viewer/pictures/shrink/lanczos_down.h"
#include "viewer/pictures/shrink/shrink_failures.h"
#include "viewer/pictures/shrink/shrink_runs.h"
#include "viewer/pictures/shrink/shrink_shares.h"

#include <QThread>

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

// Tells the feed to stop because a shrinking thread failed; that failure is the one reported.
struct ShrinkGaveUp : std::exception {
    const char* what() const noexcept override { return "the shrink gave up"; }
};

std::uint8_t* slot_or_stop(RowHandoff& rows)
{
    std::uint8_t* slot = rows.next_slot();
    if (!slot)
        throw ShrinkGaveUp();
    return slot;
}

// `readers` shrinking threads, each running `read(reader)`, while the calling thread runs the feed
// and hands each row to `put`.
void share_out(RowHandoff& rows, int readers, const RowFeed& feed, const std::function<void(int reader)>& read,
               const RowTaker& put)
{
    ShrinkFailures failures(readers + 1, [&] { rows.abandon(); });
    {
        std::vector<std::jthread> shrinkers;
        // The feed's failure comes last, and a thread that could not start stops those that did.
        failures.run(readers, [&] {
            for (int reader = 0; reader < readers; ++reader)
                shrinkers.emplace_back([&, reader] { failures.run(reader, [&] { read(reader); }); });
            feed(put);
            rows.finish();
        });
    }
    failures.rethrow_first();
}

QImage shrunk_in_runs(QSize source, int channels, QSize target, const RowFeed& feed, const ShrinkRuns& runs,
                      const LanczosKernels& kernels)
{
    const std::size_t row_bytes = std::size_t(source.width()) * std::size_t(channels);
    QImage result = blank_lanczos_result(target, channels % 2 == 0);
    const LargeBuffer ring = large_buffer(row_bytes * std::size_t(runs.slots));
    RowHandoff rows(ring.get(), row_bytes, runs.slots, runs.threads);
    const RunsShrink shrink{rows, runs, source, target, ResultLines(result)};
    const ResampleRegion plan = ResampleRegion::whole(source, target);
    std::vector<std::optional<LanczosBand>> made(std::size_t(runs.threads));
    share_out(rows, runs.threads, feed, [&](int reader) {
        make_shrink_runs(shrink, reader, made[std::size_t(reader)].emplace(plan, channels, kernels));
    }, [&](const std::uint8_t* samples) {
        std::memcpy(slot_or_stop(rows), samples, row_bytes);
        rows.publish();
    });
    return finished_lanczos_result(std::move(result), lowest_alpha_of(made));
}

QImage shrunk_in_shares(QSize source, int channels, QSize target, const RowFeed& feed, int threads,
                        const LanczosKernels& kernels)
{
    threads = std::clamp(threads, 1, target.height());
    LanczosAcross across(source.width(), channels, target.width(), kernels);
    QImage result = blank_lanczos_result(target, channels % 2 == 0);
    const std::size_t row_bytes = across.row_floats() * sizeof(float);
    const int slots = shrink_share_slots(source, target, threads, row_bytes);
    const auto ring = std::make_unique_for_overwrite<float[]>(across.row_floats() * std::size_t(slots));
    RowHandoff rows(reinterpret_cast<std::uint8_t*>(ring.get()), row_bytes, slots, threads);
    const SharesShrink shrink{kernels, rows, source, target, ResultLines(result), threads};
    share_out(rows, threads, feed, [&](int reader) { make_shrink_share(shrink, reader); },
              [&](const std::uint8_t* samples) {
                  across.narrow(samples, reinterpret_cast<float*>(slot_or_stop(rows)));
                  rows.publish();
              });
    return finished_lanczos_result(std::move(result), across.lowest_alpha());
}

}  // namespace

int shrink_threads_here()
{
    // Qt counts the cores this process may run on (its affinity), not every core of the machine:
    // under taskset or a container's cpuset, twice the threads would only wait on each other.
    return std::clamp(QThread::idealThreadCount(), 1, 8);
}

QImage shrunk_as_fed(QSize source, int channels, QSize target, const RowFeed& feed, int threads,
                     const LanczosKernels& kernels, std::size_t ring_bytes)
{
    const std::size_t row_bytes = std::size_t(source.width()) * std::size_t(channels);
    const ShrinkRuns runs = plan_shrink_runs(source, target, row_bytes, threads, ring_bytes);
    // Decoded rows take far more room than narrowed ones: where the ring holds too few of them for two
    // threads, the decoding thread narrows each row itself.
    if (runs.threads >= 2)
        return shrunk_in_runs(source, channels, target, feed, runs, kernels);
    return shrunk_in_shares(source, channels, target, feed, threads, kernels);
}
