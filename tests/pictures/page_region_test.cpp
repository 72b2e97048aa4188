/*
 * Checks PageDecoder::load_region(), which shows a rectangle of a page at a given scale, with the
 * rectangle measured in pixels of the scaled page. The tests compare regions with the fitted
 * picture from load(), follow decode_count() to see that both calls share one kept page, and go
 * through the ways a region is refused or stopped.
 */
#include "viewer/pictures/page_image.h"

#include "tests/support/png_fixtures.h"
#include "tests/support/temp_dir.h"
#include "viewer/pictures/zoomed_size.h"

#include <gtest/gtest.h>

#include <stop_token>
#include <string>

namespace fs = std::filesystem;

namespace {

Rgba patterned(int x, int y)
{
    return {std::uint8_t(x * 7 + y * 3), std::uint8_t((x * x + 3 * y * y) % 256), std::uint8_t(x < 17 ? 30 : 220),
            std::uint8_t((x / 5 + y / 4) % 3 * 127)};
}

// Records a failed load and carries on with a null image, whose size of 0 × 0 then fails the
// caller's comparison too.
QImage pixels_of(const ScaledPageImage& loaded)
{
    EXPECT_TRUE(loaded.image.has_value()) << loaded.failure.text();
    EXPECT_FALSE(loaded.failure);
    return loaded.image ? premultiplied_pixels(*loaded.image) : QImage();
}

}  // namespace

TEST(PageRegion, UpTo1To1IsTheFittedPictureCutToTheRegionFromOneDecode)
{
    const TempDir dir;
    save_png(rgba_picture(40, 20, patterned), dir / "p.png");
    PageDecoder decoder;
    const QImage fitted = pixels_of(decoder.load(dir / "p.png", {20, 20}));
    // At scale 0.5 the page is 20 × 10, the same as the fitted picture. The regions are one in the
    // middle, the whole page and its very last pixel, where an error at the border would show.
    for (const QRect region : {QRect(3, 2, 11, 7), QRect(0, 0, 20, 10), QRect(19, 9, 1, 1)})
        EXPECT_EQ(pixels_of(decoder.load_region(dir / "p.png", 0.5, region)), fitted.copy(region));
    EXPECT_EQ(pixels_of(decoder.load_region(dir / "p.png", 1.0, {0, 0, 40, 20})),
              premultiplied_pixels(*decoder.load(dir / "p.png", {40, 20}).image));
    EXPECT_EQ(decoder.decode_count(), 1u);
}

TEST(PageRegion, AFileNotKeptIsDecodedOnceForEveryRegionAndScaleAfter)
{
    const TempDir dir;
    save_png(rgba_picture(40, 20, patterned), dir / "p.png");
    PageDecoder decoder(3);
    // A region that sticks out is cut to the page. At scale 8 the page is 320 × 160, so 20 × 10
    // remain of the 50 × 50 at (300, 150). At 1.5 the five columns and rows before the origin are
    // dropped.
    const struct {
        double scale;
        QRect region;
        QSize size;
    } cases[] = {{3.0, {10, 5, 50, 30}, {50, 30}}, {8.0, {300, 150, 50, 50}, {20, 10}}, {1.5, {-5, -5, 20, 20}, {15, 15}}};
    for (const auto& c : cases)
        EXPECT_EQ(pixels_of(decoder.load_region(dir / "p.png", c.scale, c.region)).size(), c.size) << c.scale;
    EXPECT_EQ(decoder.decode_count(), 1u);
    EXPECT_EQ(pixels_of(decoder.load(dir / "p.png", {10, 10})).size(), QSize(10, 5));
    EXPECT_EQ(decoder.decode_count(), 1u) << "the fitted picture is shrunk from the page the regions kept";
}

TEST(PageRegion, FailuresComeBackWithTheirKindAndText)
{
    const TempDir dir;
    save_png(rgba_picture(40, 20, patterned), dir / "p.png");
    write_file(dir / "text.png", "hello, not a picture\n");
    // Header only, as every refusal comes before decoding.
    write_file(dir / "wide.png", header_only_png(8000, 7000, 8, 6, false));
    write_file(dir / "large.png", header_only_png(6000, 6000, 8, 2, false));
    using Kind = PictureFailure::Kind;
    // The regions of p.png just miss the page: at scale 2 it is 80 pixels wide, so column 80 is
    // the first one outside. wide.png needs 8000 * 7000 * 4 bytes, about 214 MiB. large.png stays
    // under that limit even at four bytes a pixel, about 137 MiB, so there the region itself is
    // refused.
    const struct {
        const char* file;
        double scale;
        QRect region;
        Kind kind;
        std::string text;
    } cases[] = {
        {"none.png", 2.0, {0, 0, 10, 10}, Kind::unreadable, ""},
        {"text.png", 2.0, {0, 0, 10, 10}, Kind::not_png, "not a PNG file"},
        {"p.png", 2.0, {80, 0, 10, 10}, Kind::off_the_page, "the zoomed region lies outside the page"},
        {"p.png", 0.5, {-10, 0, 10, 10}, Kind::off_the_page, "the zoomed region lies outside the page"},
        {"wide.png", 1.0, {0, 0, 100, 100}, Kind::too_large,
         "too large: the page decodes to 214 MiB, more than the 192 MiB kept for a zoomed view"},
        {"large.png", 8.0, {0, 0, 10000, 10000}, Kind::too_large,
         "too large: a zoomed region of 10000 × 10000 pixels"},
    };
    PageDecoder decoder;
    for (const auto& c : cases) {
        const ScaledPageImage loaded = decoder.load_region(dir / c.file, c.scale, c.region);
        EXPECT_FALSE(loaded.image) << c.file;
        EXPECT_EQ(loaded.failure.kind, c.kind) << c.file;
        // An empty text means that only the kind is checked.
        if (!c.text.empty()) {
            EXPECT_EQ(loaded.failure.text(), c.text) << c.file;
        }
    }
    EXPECT_EQ(decoder.decode_count(), 0u) << "a region was refused after decoding";
}

TEST(PageRegion, AStopRequestEndsTheLoadAndKeepsNothing)
{
    const TempDir dir;
    save_png(rgba_picture(40, 20, patterned), dir / "p.png");
    PageDecoder decoder;
    std::stop_source stop;
    // Requested before the load, so that the result does not depend on timing.
    stop.request_stop();
    const ScaledPageImage stopped = decoder.load_region(dir / "p.png", 2.0, {0, 0, 30, 30}, stop.get_token());
    EXPECT_FALSE(stopped.image);
    EXPECT_EQ(stopped.failure.kind, PictureFailure::Kind::stopped);
    EXPECT_EQ(pixels_of(decoder.load_region(dir / "p.png", 2.0, {0, 0, 30, 30})).size(), QSize(30, 30));
    // Both loads count, the stopped one included, so the second was decoded anew.
    EXPECT_EQ(decoder.decode_count(), 2u) << "the stopped load kept its picture";
}
