/*
 * Checks that a shrink spread over threads gives exactly the picture that LanczosShrink makes on
 * one thread, and that failures and stop requests end it properly. There are two routes:
 * shrunk_as_fed gets its rows in order from a callback, through a ring of a given size, while
 * shrunk_in_bands asks for source rows by number, possibly from several threads at once. Both are
 * run with one to eight threads. The last test limits the cores of the process and looks at the
 * thread count chosen.
 */
#include "viewer/pictures/shrink/shrink.h"
#include "viewer/pictures/shrink/lanczos_shrink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <new>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace {

using Rows = std::vector<std::vector<std::uint8_t>>;

// Rows of every alpha level and colour edges, `channels` samples a pixel.
Rows varied_rows(QSize size, int channels)
{
    Rows rows(std::size_t(size.height()));
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const std::uint8_t pixel[] = {std::uint8_t(x * 5 + y), std::uint8_t(y * 3 % 256), std::uint8_t(x / 7 % 2 * 200),
                                          std::uint8_t((x + 2 * y) % 256)};
            // Takes the last `channels` of the four samples, so that the one running through every
            // level comes last in each layout, where two and four channels have their alpha.
            rows[std::size_t(y)].insert(rows[std::size_t(y)].end(), pixel + 4 - channels, pixel + 4);
        }
    return rows;
}

QImage on_one_thread(const Rows& rows, QSize source, int channels, QSize target, const LanczosKernels& kernels)
{
    LanczosShrink shrink(source, channels, target, kernels);
    for (const auto& row : rows)
        shrink.add_row(row.data());
    return shrink.take_result();
}

// A ring too small for two threads' runs of decoded rows: the decoding thread narrows them.
constexpr std::size_t NARROWED_RING = 1;
// The ring's size decides which thread narrows the rows, so the tests of the feed go through both
// sizes.
constexpr std::size_t RINGS[] = {SHRINK_RING_BYTES, NARROWED_RING};

QImage as_fed(const Rows& rows, QSize source, int channels, QSize target, int threads,
              const LanczosKernels& kernels = lanczos_kernels(), std::size_t ring_bytes = SHRINK_RING_BYTES)
{
    return shrunk_as_fed(source, channels, target, [&](const RowTaker& take) {
        for (const auto& row : rows)
            take(row.data());
    }, threads, kernels, ring_bytes);
}

QImage in_bands(const Rows& rows, QSize source, int channels, QSize target, int threads,
                const LanczosKernels& kernels = lanczos_kernels())
{
    // The empty stop token can never ask for a stop, so there is a picture to dereference. The
    // callback only looks up rows that no one changes, which lets several threads call it at once.
    return *shrunk_in_bands(source, channels, target, [&](int y) { return rows[std::size_t(y)].data(); }, threads, {},
                            kernels);
}

// Beside ordinary shrinks these hold an unchanged size, a single pixel, and targets of one or a
// few rows, where there is little to divide among threads.
const struct ShrinkCase {
    QSize source;
    int channels;
    QSize target;
} SHRINKS[] = {
    {{300, 900}, 4, {41, 123}}, {{1, 1}, 4, {1, 1}},     {{3, 2}, 3, {3, 2}},   {{2, 50}, 2, {1, 25}},
    {{40, 7}, 1, {6, 1}},       {{9, 5}, 4, {7, 3}},     {{64, 64}, 3, {63, 63}}, {{5, 1000}, 4, {1, 6}},
    {{17, 3000}, 2, {3, 11}},   {{200, 20}, 3, {100, 10}},
};

}  // namespace

TEST(ThreadedShrink, GivesTheSamePixelsAsBothPassesOnOneThreadForAnyNumberOfThreads)
{
    for (const ShrinkCase& c : SHRINKS) {
        const Rows rows = varied_rows(c.source, c.channels);
        const QImage expected = on_one_thread(rows, c.source, c.channels, c.target, lanczos_kernels());
        // Eight threads are more than some targets have rows, such as 6x1 and 1x6, so threads
        // without a row of their own have to be coped with too.
        for (int threads = 1; threads <= 8; ++threads) {
            const std::string shrink = std::to_string(c.source.width()) + "x" + std::to_string(c.source.height()) +
                                       " on " + std::to_string(threads) + " threads";
            for (const std::size_t ring : RINGS)
                EXPECT_EQ(as_fed(rows, c.source, c.channels, c.target, threads, lanczos_kernels(), ring), expected)
                    << shrink << ", as fed through a ring of " << ring << " bytes";
            EXPECT_EQ(in_bands(rows, c.source, c.channels, c.target, threads), expected) << shrink << ", in bands";
        }
    }
}

TEST(ThreadedShrink, EverySetOfKernelsGivesItsOwnPixelsOnAnyNumberOfThreads)
{
    // The largest target of the list, with 123 output rows, leaves each of eight threads about 15.
    const ShrinkCase& c = SHRINKS[0];
    const Rows rows = varied_rows(c.source, c.channels);
    for (const LanczosKernels* kernels : runnable_lanczos_kernels()) {
        // Computed afresh for each set, because sets are held to their own one-thread result and
        // need not agree with each other to the last bit.
        const QImage expected = on_one_thread(rows, c.source, c.channels, c.target, *kernels);
        for (const int threads : {2, 5, 8}) {
            for (const std::size_t ring : RINGS)
                EXPECT_EQ(as_fed(rows, c.source, c.channels, c.target, threads, *kernels, ring), expected) << kernels->name;
            EXPECT_EQ(in_bands(rows, c.source, c.channels, c.target, threads, *kernels), expected) << kernels->name;
        }
    }
}

TEST(ThreadedShrink, AFailureOfTheFeedComesOutAsItIs)
{
    // One row of 50 RGB pixels serves as every source row, since only the failure matters here and
    // not the picture.
    const std::vector<std::uint8_t> row(3 * 50, 90);
    for (const std::size_t ring : RINGS)
        for (int threads = 1; threads <= 8; ++threads)
            try {
                // The feed breaks off after 100 of 400 rows, when the shrink still expects more.
                // The call has to end its threads and pass the exception on, not wait for rows
                // that will not come.
                shrunk_as_fed({50, 400}, 3, {5, 40}, [&](const RowTaker& take) {
                    for (int y = 0; y < 100; ++y)
                        take(row.data());
                    throw std::runtime_error("broken file");
                }, threads, lanczos_kernels(), ring);
                ADD_FAILURE() << "no failure on " << threads << " threads";
            } catch (const std::runtime_error& e) {
                // Comparing the text shows that the feed's own exception arrived and not another
                // one of the same type.
                EXPECT_EQ(std::string(e.what()), "broken file") << threads << " threads, ring of " << ring;
            }
}

TEST(ThreadedShrink, AFailureOfAShrinkingThreadStopsTheFeedAndIsTheOneReported)
{
    // A copy with only the downward sum replaced: narrowing across still works, and the failure
    // comes with the first output row to be summed.
    LanczosKernels failing = lanczos_kernels();
    failing.sum_down = [](const float* const*, const float*, int, std::size_t, float*) { throw std::bad_alloc(); };
    const std::vector<std::uint8_t> row(3 * 50, 90);
    for (const std::size_t ring : RINGS)
        for (int threads = 1; threads <= 8; ++threads) {
            // Declared outside the callback so that the count survives the exception.
            int fed = 0;
            // The feeding loop has no way of its own to notice a failure, so `take` has to throw
            // to stop it. Output row 0 is centred at source row 4.5 and reaches 30 rows past it,
            // so the first sum needs only rows 0 to 34 of the 5000.
            EXPECT_THROW(shrunk_as_fed({50, 5000}, 3, {5, 500}, [&](const RowTaker& take) {
                for (; fed < 5000; ++fed)
                    take(row.data());
            }, threads, failing, ring), std::bad_alloc) << threads << " threads, ring of " << ring;
            EXPECT_LT(fed, 5000) << "the feed went on after the shrink had failed, on " << threads << " threads";
        }
}

TEST(ThreadedShrink, AFailureOfOneBandIsReported)
{
    LanczosKernels failing = lanczos_kernels();
    failing.sum_down = [](const float* const*, const float*, int, std::size_t, float*) { throw std::bad_alloc(); };
    const std::vector<std::uint8_t> row(3 * 50, 90);
    // An exception that left a std::thread's function would end the program, so a band's failure
    // has to be carried over to the calling thread and thrown there.
    for (int threads = 1; threads <= 8; ++threads)
        EXPECT_THROW(shrunk_in_bands({50, 5000}, 3, {5, 500}, [&](int) { return row.data(); }, threads, {}, failing),
                     std::bad_alloc) << threads << " threads";
}

TEST(ThreadedShrink, AStopRequestedBeforeOrWhileShrinkingInBandsEndsItWithoutAPicture)
{
    // The count of rows asked for starts at 1 and goes up, so it never meets -1. It never meets 0
    // either, which is why a stop "before" is requested ahead of the call.
    constexpr int NEVER = -1;
    const struct {
        const char* when;
        int stop_at_row;  // the stop is requested as the shrink asks for this many source rows
        bool picture;
    } cases[] = {{"before", 0, false}, {"while", 100, false}, {"never", NEVER, true}};
    const QSize source(50, 5000), target(5, 500);
    const Rows rows = varied_rows(source, 3);
    const QImage whole = in_bands(rows, source, 3, target, 1);
    for (const auto& c : cases)
        for (const int threads : {1, 2, 3, 8}) {
            std::stop_source stop;
            if (c.stop_at_row == 0)
                stop.request_stop();
            // Atomic because bands on several threads ask for rows at the same time.
            std::atomic<int> asked = 0;
            const std::optional<QImage> shrunk = shrunk_in_bands(source, 3, target, [&](int y) {
                // The increment returns the new count, so exactly one call sees the hundredth row,
                // whichever thread makes it.
                if (++asked == c.stop_at_row)
                    stop.request_stop();
                return rows[std::size_t(y)].data();
            }, threads, stop.get_token());
            // Asserted because the picture is dereferenced below.
            ASSERT_EQ(shrunk.has_value(), c.picture) << c.when << " on " << threads << " threads";
            // With eight threads and a stop at row 100 fewer than 660 rows may be asked for, far
            // below the 5000 of the source.
            if (c.picture)
                EXPECT_EQ(*shrunk, whole) << threads << " threads";
            else  // each thread ends the output row it was making, about 60 source rows, and no more
                EXPECT_LT(asked.load(), c.stop_at_row + threads * 70) << c.when << " on " << threads << " threads";
        }
}

#ifdef __linux__
// A reader who keeps the viewer to some cores (taskset, a container's cpuset) gets as many shrinking
// threads as those cores, not as many as the machine has.
TEST(ThreadedShrink, UsesTheCoresThisProcessMayRunOn)
{
    // Keeps the allowed cores so that they can be put back; the 0 names the calling thread.
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    cpu_set_t two;
    CPU_ZERO(&two);
    // Picks the first two cores out of those already allowed, as others might be refused.
    for (int cpu = 0, kept = 0; cpu < CPU_SETSIZE && kept < 2; ++cpu)
        if (CPU_ISSET(cpu, &before)) {
            CPU_SET(cpu, &two);
            ++kept;
        }
    if (CPU_COUNT(&two) < 2)
        GTEST_SKIP() << "one core only";
    ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
    const int threads = shrink_threads_here();
    // Put back before the check, so that later tests in this process have all their cores again
    // whatever the outcome.
    sched_setaffinity(0, sizeof before, &before);
    EXPECT_EQ(threads, 2);
}
#endif
