/*
 * Checks that the number of threads a PageDecoder works with changes nothing a caller can see.
 * Results are turned into strings by outcome(), so that pixels and failures compare alike, and the
 * outcome on one thread is the reference for the others. decode_count() tells whether a load
 * decoded the file again or used the picture kept from an earlier load, which also shows what a
 * stopped load leaves behind.
 */
#include "viewer/pictures/page_image.h"

#include "tests/support/png_fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <stop_token>
#include <string>

namespace fs = std::filesystem;

namespace {

Rgba patterned(int x, int y)
{
    // The colours wrap around at 256 and one steps sharply at x = 17. The last value cycles
    // through 0, 127 and 254 in blocks 5 wide and 4 high, so transparent, half transparent and
    // nearly opaque pixels meet.
    return {std::uint8_t(x * 7 + y * 3), std::uint8_t((x * x + 3 * y * y) % 256), std::uint8_t(x < 17 ? 30 : 220),
            std::uint8_t(((x / 5 + y / 4) % 3) * 127)};
}

// A load's pixels, or its failure's kind and text.
std::string outcome(const ScaledPageImage& loaded)
{
    if (!loaded.image)
        return "failure of kind " + std::to_string(int(loaded.failure.kind)) + ": " + loaded.failure.text();
    // The format's number goes in front, so equal bytes in different formats do not compare equal.
    const QImage& image = *loaded.image;
    return std::to_string(image.format()) + " " +
           std::string(reinterpret_cast<const char*>(image.constBits()), std::size_t(image.sizeInBytes()));
}

// Cold at the first box, then from the kept picture at the second.
struct Loads {
    std::string cold, from_memory;
    std::uint64_t decodes;
};

Loads loads_on(int threads, const fs::path& file, QSize cold_box, QSize memory_box)
{
    PageDecoder decoder(threads);
    // Has to finish before the second load, which is meant to find the picture this one kept.
    const std::string cold = outcome(decoder.load(file, cold_box));
    // Braced values are evaluated from left to right, so the count is read after both loads.
    return {cold, outcome(decoder.load(file, memory_box)), decoder.decode_count()};
}

// The boxes cover strong and slight shrinking and a picture that already has its box's size. The
// last case has boxes 3 and 2 rows high, fewer than most of the thread counts tried.
const struct PictureCase {
    const char* name;
    PngPicture picture;
    QSize cold_box, memory_box;
} PICTURES[] = {
    {"rgba", rgba_picture(120, 300, patterned), {40, 100}, {13, 31}},
    {"rgb", rgb_picture(301, 97, patterned), {300, 96}, {50, 50}},
    {"grey", grey_picture(64, 64, patterned), {7, 7}, {64, 64}},
    {"one_pixel", rgba_picture(1, 1, patterned), {1, 1}, {1, 1}},
    {"one_row", rgb_picture(90, 1, patterned), {9, 9}, {30, 30}},
    {"one_column", rgba_picture(1, 90, patterned), {9, 9}, {2, 2}},
    {"fewer_rows_than_threads", rgba_picture(50, 20, patterned), {10, 3}, {5, 2}},
};

}  // namespace

TEST(PageDecoderThreads, EveryNumberOfThreadsShowsTheSamePixelsColdAndFromMemory)
{
    const TempDir dir;
    for (const PictureCase& c : PICTURES) {
        save_png(c.picture, dir / "p.png");
        const Loads one = loads_on(1, dir / "p.png", c.cold_box, c.memory_box);
        // One decode for two loads proves that the second really came from memory.
        ASSERT_EQ(one.decodes, 1u) << c.name;
        for (int threads = 2; threads <= 8; ++threads) {
            const Loads many = loads_on(threads, dir / "p.png", c.cold_box, c.memory_box);
            // Compared inside EXPECT_TRUE, so a failure does not print the raw pixels as EXPECT_EQ
            // would.
            EXPECT_TRUE(many.cold == one.cold) << c.name << " cold on " << threads << " threads";
            EXPECT_TRUE(many.from_memory == one.from_memory) << c.name << " from memory on " << threads << " threads";
        }
    }
}

TEST(PageDecoderThreads, AStopRequestOrABrokenFileEndsTheLoadOnAnyNumberOfThreads)
{
    const TempDir dir;
    save_png(rgba_picture(200, 400, patterned), dir / "whole.png");
    fs::copy_file(dir / "whole.png", dir / "broken.png");
    // Cutting the file in half leaves its start readable, so the load fails partway through the
    // data.
    fs::resize_file(dir / "broken.png", fs::file_size(dir / "whole.png") / 2);
    std::stop_source stop;
    // The stop is requested before any load starts, so the result does not depend on timing.
    stop.request_stop();
    const ScaledPageImage one_thread = PageDecoder(1).load(dir / "broken.png", {20, 40});
    ASSERT_FALSE(one_thread.image);
    const std::string broken = outcome(one_thread);
    for (int threads = 1; threads <= 8; ++threads) {
        PageDecoder decoder(threads);
        EXPECT_EQ(decoder.load(dir / "whole.png", {20, 40}, true, stop.get_token()).failure.kind,
                  PictureFailure::Kind::stopped) << threads;
        EXPECT_EQ(outcome(decoder.load(dir / "broken.png", {20, 40})), broken) << threads;
        // Whatever the stopped and the broken load added is taken as the base; the next load must
        // add exactly one decode to it.
        const std::uint64_t failed = decoder.decode_count();
        EXPECT_TRUE(decoder.load(dir / "whole.png", {20, 40}).image);
        EXPECT_EQ(decoder.decode_count(), failed + 1) << "the stopped load kept its picture, on " << threads << " threads";
    }
}

TEST(PageDecoderThreads, AStopRequestEndsTheShrinkFromMemoryAndKeepsTheDecodedPicture)
{
    const TempDir dir;
    save_png(rgba_picture(200, 400, patterned), dir / "p.png");
    const std::string expected = outcome(PageDecoder(1).load(dir / "p.png", {30, 60}));
    std::stop_source stop;
    stop.request_stop();
    for (const int threads : {1, 2, 5, 8}) {
        PageDecoder decoder(threads);
        // Fills the decoder's memory at another box size, so that the stopped load below has a
        // shrink to do but no decode.
        ASSERT_TRUE(decoder.load(dir / "p.png", {100, 200}).image);
        EXPECT_EQ(decoder.load(dir / "p.png", {30, 60}, true, stop.get_token()).failure.kind,
                  PictureFailure::Kind::stopped) << threads;
        EXPECT_TRUE(outcome(decoder.load(dir / "p.png", {30, 60})) == expected) << threads << " threads";
        // Still one after three loads, so the last one also worked from the picture decoded first.
        EXPECT_EQ(decoder.decode_count(), 1u) << "the stop dropped the kept picture, on " << threads << " threads";
    }
}
