/*
 * Compares a shrink split over two threads with the same shrink on one thread, and checks how a
 * failure on either side reaches the caller. A feed callback pushes source rows one by one through
 * a taker, and the call either returns the finished image or throws. The kernels are a parameter,
 * so every runnable set can be compared and a failing one can be put in.
 */
#include "viewer/pictures/lanczos_shrink.h"
#include "viewer/pictures/threaded_shrink.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// RGBA rows with every alpha level and colour edges.
std::vector<std::vector<std::uint8_t>> varied_rows(QSize size)
{
    // A row takes 4 bytes per pixel, 1200 for a width of 300. Sums past 255 wrap in the cast, and
    // the third channel jumps between 0 and 200 every 7 pixels, which gives the hard edges.
    std::vector<std::vector<std::uint8_t>> rows(std::size_t(size.height()));
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            rows[std::size_t(y)].insert(rows[std::size_t(y)].end(),
                                        {std::uint8_t(x * 5 + y), std::uint8_t(y * 3 % 256), std::uint8_t(x / 7 % 2 * 200),
                                         std::uint8_t((x + 2 * y) % 256)});
    return rows;
}

}  // namespace

TEST(ThreadedShrink, GivesTheSamePixelsAsBothPassesOnOneThread)
{
    const QSize source(300, 900), target(41, 123);
    const auto rows = varied_rows(source);
    for (const LanczosKernels* kernels : runnable_lanczos_kernels()) {
        LanczosShrink one_thread(source, 4, target, *kernels);
        for (const auto& row : rows)
            one_thread.add_row(row.data());
        const QImage two_threads = shrunk_on_two_threads(source, 4, target, [&](const RowTaker& take) {
            for (const auto& row : rows)
                take(row.data());
        }, *kernels);
        // Exact equality, with no tolerance: splitting the passes must not change the rounding of
        // a single pixel.
        EXPECT_EQ(two_threads, one_thread.take_result()) << kernels->name;
    }
}

TEST(ThreadedShrink, AFailureOfTheFeedComesOutAsItIs)
{
    const std::vector<std::uint8_t> row(3 * 50, 90);
    // Caught by hand rather than with EXPECT_THROW because the message is checked as well as the
    // type.
    try {
        shrunk_on_two_threads({50, 400}, 3, {5, 40}, [&](const RowTaker& take) {
            for (int y = 0; y < 100; ++y)
                take(row.data());
            // Thrown after 100 of the 400 announced rows, so the call has to end although the
            // picture is never complete.
            throw std::runtime_error("broken file");
        });
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "broken file");
    }
}

TEST(ThreadedShrink, AFailureOfTheVerticalPassStopsTheFeedAndIsTheOneReported)
{
    LanczosKernels failing = lanczos_kernels();
    // The other kernels stay real, so rows are accepted normally until the first vertical sum
    // throws.
    failing.sum_down = [](const float* const*, const float*, int, std::size_t, float*) { throw std::bad_alloc(); };
    const std::vector<std::uint8_t> row(3 * 50, 90);
    // Kept outside the feed so that the count outlives the exception.
    int fed = 0;
    EXPECT_THROW(shrunk_on_two_threads({50, 5000}, 3, {5, 500}, [&](const RowTaker& take) {
        for (; fed < 5000; ++fed)
            take(row.data());
    }, failing), std::bad_alloc);
    // The feed's loop has no exit of its own, so a count below 5000 means that take() itself
    // threw.
    EXPECT_LT(fed, 5000) << "the feed went on after the shrink had failed";
}
