#include "viewer/pictures/threaded_shrink.h"

#include "viewer/pictures/lanczos_across.h"
#include "viewer/pictures/lanczos_down.h"
#include "viewer/pictures/picture_budget.h"
#include "viewer/pictures/row_handoff.h"
#include "viewer/pictures/shrink_failures.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Narrowed rows between the threads beyond those the vertical pass holds: enough to ride out a
// strip of decoding, and a few megabytes even for the widest picture.
constexpr int RING_ROWS = 64;
constexpr std::size_t RING_BYTES = 8 * MIB;

// The output rows the threads make at once span their taps and one step of the shrink per thread.
int ring_rows(QSize source, QSize target, int threads, std::size_t row_bytes)
{
    const int step = (source.height() + target.height() - 1) / target.height();
    const int held = max_lanczos3_taps(source.height(), target.height()) + (threads - 1) * step;
    return std::min(source.height(), held + std::clamp(int(RING_BYTES / row_bytes), 1, RING_ROWS));
}

// Tells the feed to stop because the vertical pass failed; that failure is the one reported.
struct ShrinkGaveUp : std::exception {
    const char* what() const noexcept override { return "the shrink gave up"; }
};

struct VerticalPass {
    const LanczosKernels& kernels;
    RowHandoff& rows;
    QSize source, target;
    ResultLines lines;
    int threads;
};

// Shrinking thread `reader`'s share: every `threads`-th output row, each made once its rows are in.
void make_share(const VerticalPass& pass, int reader)
{
    std::vector<float> sums(std::size_t(pass.target.width()) * 4);
    std::vector<const float*> held;
    for (int out = reader; out < pass.target.height(); out += pass.threads) {
        const LanczosTaps taps = lanczos3_taps(out, pass.source.height(), pass.target.height());
        pass.rows.release_below(reader, std::uint64_t(taps.first));
        if (!pass.rows.wait_for(std::uint64_t(taps.first) + taps.weights.size()))
            return;
        held.clear();
        for (std::size_t k = 0; k < taps.weights.size(); ++k)
            held.push_back(reinterpret_cast<const float*>(pass.rows.row(std::uint64_t(taps.first) + k)));
        make_lanczos_row(pass.kernels, taps, held.data(), sums.data(), pass.lines.width, pass.lines.line(out));
    }
    pass.rows.release_below(reader, RowHandoff::ALL_ROWS);
}

void narrow_into(RowHandoff& rows, LanczosAcross& across, const std::uint8_t* samples)
{
    std::uint8_t* slot = rows.next_slot();
    if (!slot)
        throw ShrinkGaveUp();
    across.narrow(samples, reinterpret_cast<float*>(slot));
    rows.publish();
}

}  // namespace

int shrink_threads_here()
{
    return std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
}

QImage shrunk_as_fed(QSize source, int bands, QSize target, const RowFeed& feed, int threads,
                     const LanczosKernels& kernels)
{
    threads = std::clamp(threads, 1, target.height());
    LanczosAcross across(source.width(), bands, target.width(), kernels);
    QImage result = blank_lanczos_result(target, bands % 2 == 0);
    const std::size_t row_bytes = across.row_floats() * sizeof(float);
    const int slots = ring_rows(source, target, threads, row_bytes);
    const auto ring = std::make_unique_for_overwrite<float[]>(across.row_floats() * std::size_t(slots));
    RowHandoff rows(reinterpret_cast<std::uint8_t*>(ring.get()), row_bytes, slots, threads);
    const VerticalPass pass{kernels, rows, source, target, ResultLines(result), threads};
    ShrinkFailures failures(threads + 1, [&] { rows.abandon(); });
    {
        std::vector<std::jthread> shrinkers;
        // The feed's failure comes last, and a thread that could not start stops those that did.
        failures.run(threads, [&] {
            for (int reader = 0; reader < threads; ++reader)
                shrinkers.emplace_back([&, reader] { failures.run(reader, [&] { make_share(pass, reader); }); });
            feed([&](const std::uint8_t* samples) { narrow_into(rows, across, samples); });
            rows.finish();
        });
    }
    failures.rethrow_first();
    return finished_lanczos_result(std::move(result), across.lowest_alpha());
}
