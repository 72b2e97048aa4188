#include "viewer/pictures/threaded_shrink.h"

#include "viewer/pictures/lanczos_across.h"
#include "viewer/pictures/lanczos_down.h"
#include "viewer/pictures/picture_budget.h"
#include "viewer/pictures/row_handoff.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <thread>

namespace {

// Narrowed rows between the threads beyond those the vertical pass holds: enough to ride out a
// strip of decoding, and a few megabytes even for the widest picture.
constexpr int RING_ROWS = 64;
constexpr std::size_t RING_BYTES = 8 * MIB;

int ring_rows(const LanczosDown& down, std::size_t row_bytes, int height)
{
    return std::min(height, down.rows_held_at_most() + std::clamp(int(RING_BYTES / row_bytes), 1, RING_ROWS));
}

// Tells the feed to stop because the vertical pass failed; that failure is the one reported.
struct ShrinkGaveUp : std::exception {
    const char* what() const noexcept override { return "the shrink gave up"; }
};

// The shrinking thread's side: every row handed over, each released once no output row needs it.
void shrink_rows(RowHandoff& rows, LanczosDown& down, std::exception_ptr& failure)
{
    try {
        int released = 0;
        while (const std::uint8_t* row = rows.next_row()) {
            down.add_row(reinterpret_cast<const float*>(row));
            for (; released < down.first_held_row(); ++released)
                rows.release();
        }
    } catch (...) {
        failure = std::current_exception();
        rows.abandon();
    }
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

QImage shrunk_on_two_threads(QSize source, int bands, QSize target, const RowFeed& feed, const LanczosKernels& kernels)
{
    LanczosAcross across(source.width(), bands, target.width(), kernels);
    LanczosDown down(source.height(), target, bands % 2 == 0, kernels);
    const std::size_t row_bytes = across.row_floats() * sizeof(float);
    const int slots = ring_rows(down, row_bytes, source.height());
    const auto ring = std::make_unique_for_overwrite<float[]>(across.row_floats() * std::size_t(slots));
    RowHandoff rows(reinterpret_cast<std::uint8_t*>(ring.get()), row_bytes, slots);
    std::exception_ptr shrink_failure, feed_failure;
    {
        const std::jthread shrinker([&] { shrink_rows(rows, down, shrink_failure); });
        try {
            feed([&](const std::uint8_t* samples) { narrow_into(rows, across, samples); });
            rows.finish();
        } catch (...) {
            feed_failure = std::current_exception();
            rows.abandon();
        }
    }
    for (const std::exception_ptr& failure : {shrink_failure, feed_failure})
        if (failure)
            std::rethrow_exception(failure);
    return down.take_result(across.lowest_alpha());
}
