/*
 * Checks the pictures a PageDecoder makes from PNG files: their size, their pixels, the failures
 * they come back with and what one decoder remembers between loads. Apart from the pure size
 * arithmetic, the tests write fixtures into a temporary folder, load them into a box and read a
 * ScaledPageImage, which carries an image or a failure. Pixels are compared premultiplied, so the
 * straight-alpha colours of the fixtures are multiplied by their alpha before a check. Tests that
 * count decodes hold one PageDecoder across several loads, while load_once() starts from an empty
 * one.
 */
#include "viewer/pictures/fitted_size.h"
#include "viewer/pictures/page_image.h"

#include "tests/support/lanczos_reference.h"
#include "tests/support/png_fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <stop_token>
#include <thread>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// A decoder of its own for each load, unless a test is about what one decoder keeps.
ScaledPageImage load_once(const fs::path& file, QSize box) { return PageDecoder().load(file, box); }

// A failed load is recorded without ending the test, and the null QImage that comes back has size
// 0 × 0, so a size check in the caller fails as well.
QImage pixels_of(const ScaledPageImage& loaded)
{
    EXPECT_TRUE(loaded.image.has_value()) << loaded.failure.text();
    EXPECT_FALSE(loaded.failure);
    return loaded.image ? premultiplied_pixels(*loaded.image) : QImage();
}

QImage load_pixels(const fs::path& file, QSize box) { return pixels_of(load_once(file, box)); }

// Rounds to the nearest level and leaves alpha as it is: {200, 10, 90, 128} becomes {100, 5, 45,
// 128}. Opaque colours come back unchanged, and alpha 0 turns every colour into zeros.
Rgba premultiplied(Rgba straight)
{
    const auto times_alpha = [&](int c) { return std::uint8_t(std::lround(straight[c] * straight[3] / 255.0)); };
    return {times_alpha(0), times_alpha(1), times_alpha(2), straight[3]};
}

// QImage::pixel() hands back a 32-bit premultiplied value as it is stored, so the result compares
// directly with premultiplied() and not with a straight-alpha colour.
Rgba displayed(const QImage& image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return {std::uint8_t(qRed(p)), std::uint8_t(qGreen(p)), std::uint8_t(qBlue(p)), std::uint8_t(qAlpha(p))};
}

// Busy enough to make a poor kernel show: gradients, hard edges and three levels of alpha.
Rgba patterned(int x, int y)
{
    // Blocks 5 wide and 4 high cycle through k = 0, 1 and 2. The k / 2 term lifts the last one
    // from 254 to 255, so the levels are 0, 127 and 255 and some blocks are truly opaque.
    const auto alpha = std::uint8_t(((x / 5 + y / 4) % 3) * 127 + (x / 5 + y / 4) % 3 / 2);
    // Red and green wrap at 256, which puts hard edges inside the gradients: at (30, 20) red is
    // 210 + 60 = 270, stored as 14. Blue adds one straight edge at x = 17.
    return {std::uint8_t(x * 7 + y * 3), std::uint8_t((x * x + 3 * y * y) % 256), std::uint8_t(x < 17 ? 30 : 220),
            alpha};
}

// The same colours with alpha forced to full, so a difference between the two patterns in a test
// can only come from how alpha is handled.
Rgba opaque_patterned(int x, int y)
{
    Rgba p = patterned(x, y);
    p[3] = 255;
    return p;
}

}  // namespace

TEST(FittedSize, LimitingSideMeetsTheBoxOtherIsRounded)
{
    // The side that needs the stronger shrink sets the factor. For 4000 × 2800 in 1600 × 900 that
    // is the height, 900 / 2800, and the width becomes 1285.7, rounded to 1286. Pictures that
    // already fit keep their size.
    const struct {
        QSize picture, box, expected;
    } cases[] = {
        {{2000, 1000}, {880, 460}, {880, 440}},
        {{400, 300}, {880, 460}, {400, 300}},
        {{880, 460}, {880, 460}, {880, 460}},
        {{879, 100}, {880, 460}, {879, 100}},
        {{1000, 1000}, {880, 460}, {460, 460}},
        {{1000, 3000}, {100, 100}, {33, 100}},
        {{1001, 500}, {100, 100}, {100, 50}},   // 49.95 rounds up
        {{1000, 10}, {50, 50}, {50, 1}},        // 0.5 rounds up
        {{20000, 3}, {50, 50}, {50, 1}},        // 0.0075 still keeps one pixel
        {{3, 20000}, {50, 50}, {1, 50}},
        {{4000, 2800}, {1600, 900}, {1286, 900}},
        {{10, 10}, {0, -5}, {1, 1}},            // a degenerate box counts as 1 × 1
    };
    for (const auto& c : cases)
        EXPECT_EQ(fitted_size(c.picture, c.box), c.expected) << c.picture.width() << "x" << c.picture.height();
}

TEST(PageImage, ShownSizeFitsTheBoxAndNeverEnlarges)
{
    // Repeats some of the size arithmetic on real files, so that the decoder and fitted_size()
    // cannot drift apart. 7 × 2 in 3 × 3 gives a height of 2 * 3 / 7 = 0.86, shown as one pixel.
    const struct {
        QSize picture, box, expected;
    } cases[] = {
        {{2000, 1000}, {880, 460}, {880, 440}},
        {{400, 300}, {880, 460}, {400, 300}},
        {{1000, 1000}, {880, 460}, {460, 460}},
        {{20000, 3}, {50, 50}, {50, 1}},  // a factor of 400 is beyond what one vips reduce takes
        {{7, 2}, {3, 3}, {3, 1}},
    };
    const TempDir dir;
    for (const auto& c : cases) {
        const fs::path file = dir / "page.png";
        save_png(grey_picture(c.picture.width(), c.picture.height(), [](int, int) { return Rgba{90, 90, 90, 255}; }), file);
        const ScaledPageImage loaded = load_once(file, c.box);
        ASSERT_TRUE(loaded.image) << loaded.failure.text();
        EXPECT_EQ(loaded.image->size(), c.expected) << c.picture.width() << "x" << c.picture.height();
        // Every source pixel has this colour, so the corner must have it too, whatever weights the
        // shrink used.
        EXPECT_EQ(displayed(*loaded.image, 0, 0), (Rgba{90, 90, 90, 255}));
    }
}

TEST(PageImage, FlatPicturesStayFlatAtEveryFactor)
{
    // The widths shrink by 2, 3.5, 5, 15 and 400, to cover whole, fractional and very large
    // factors. On a flat picture, weights that do not add up to one show at once as a changed
    // level.
    const struct {
        QSize picture, box;
    } cases[] = {
        {{40, 4}, {20, 20}}, {{70, 4}, {20, 20}}, {{100, 4}, {20, 20}}, {{300, 6}, {20, 20}}, {{20000, 3}, {50, 50}},
    };
    const TempDir dir;
    for (const auto& c : cases)
        for (const Rgba& colour : {Rgba{255, 255, 255, 255}, Rgba{200, 10, 90, 255}, Rgba{255, 255, 255, 128}}) {
            // Half-transparent white must come out as 128 in all four channels, which also catches
            // a colour multiplied by alpha twice or not at all.
            save_png(rgba_picture(c.picture.width(), c.picture.height(), [&](int, int) { return colour; }), dir / "p.png");
            const QImage shown = load_pixels(dir / "p.png", c.box);
            // The assertion stops at the first wrong pixel, as one wrong weight would otherwise
            // report every pixel of the picture.
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    ASSERT_EQ(displayed(shown, x, y), premultiplied(colour)) << c.picture.width() << " at " << x << "," << y;
        }
}

// The name becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores. The pattern is used twice, for the file and for the reference picture, so it must
// give the same colour for the same position each time.
struct LanczosCase {
    const char* name;
    PixelPattern pattern;
    QSize picture;
    QSize box;
};

class LanczosPixels : public testing::TestWithParam<LanczosCase> {};

// Shrinks the pattern along two paths, through a PNG file and the decoder and through the plain
// reference in floating point, then compares the results channel by channel.
TEST_P(LanczosPixels, MatchAPlainPremultipliedLanczos3)
{
    const LanczosCase& c = GetParam();
    const TempDir dir;
    save_png(rgba_picture(c.picture.width(), c.picture.height(), c.pattern), dir / "p.png");
    const QImage shown = load_pixels(dir / "p.png", c.box);
    const QSize target = fitted_size(c.picture, c.box);
    // Has to end the test when it fails, since the loops below read the shown picture up to the
    // target's width and height.
    ASSERT_EQ(shown.size(), target);

    // Holds the premultiplied source without rounding it, so the reference is rounded once, at the
    // very end. Colours are scaled by alpha / 255, while alpha itself stays in 0 to 255 like the
    // other channels.
    FloatPicture source{c.picture.width(), c.picture.height(), {}};
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x) {
            const Rgba p = c.pattern(x, y);
            const double a = p[3] / 255.0;
            source.pixels.push_back({p[0] * a, p[1] * a, p[2] * a, double(p[3])});
        }
    const FloatPicture expected = lanczos3_resized(source, target.width(), target.height());

    // Sums the absolute differences, so that pixels that are too bright cannot cancel out others
    // that are too dark.
    std::array<double, 4> total_difference{};
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x) {
            // Lanczos weights are partly negative, so the reference can overshoot below 0 or above
            // 255 at a hard edge. It is clamped to what eight bits can hold before the comparison.
            const Rgba got = displayed(shown, x, y);
            for (int ch = 0; ch < 4; ++ch)
                total_difference[ch] += std::abs(got[ch] - std::clamp(std::round(expected.at(x, y)[ch]), 0.0, 255.0));
        }
    // The limit is one level on average for each channel, which leaves room for single pixels that
    // are further off. For 37 × 29 in 12 × 12, shown as 12 × 9, the differences of a channel may
    // add up to 108.
    for (int ch = 0; ch < 4; ++ch)
        EXPECT_LE(total_difference[ch] / (target.width() * target.height()), 1.0) << "channel " << ch;
}

// The factor in a name is roughly the source width over the shown width: 37 / 12 is about 3, 37 /
// 23 about 1.6, 61 / 9 about 7 and 100 / 9 about 11.
INSTANTIATE_TEST_SUITE_P(Shrinks, LanczosPixels,
                         testing::Values(LanczosCase{"transparent_by_3", patterned, {37, 29}, {12, 12}},
                                         LanczosCase{"transparent_by_1_6", patterned, {37, 29}, {23, 23}},
                                         LanczosCase{"transparent_by_7", patterned, {61, 43}, {9, 9}},
                                         LanczosCase{"transparent_by_11", patterned, {100, 70}, {9, 9}},
                                         LanczosCase{"opaque_by_3", opaque_patterned, {37, 29}, {12, 12}},
                                         LanczosCase{"opaque_by_1_6", opaque_patterned, {37, 29}, {23, 23}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Averaging straight colours would mix the invisible red into the pixels along the edge.
// Multiplying by alpha first makes that red zero before any pixels are combined.
TEST(PageImage, TransparentPixelsLendNoColour)
{
    const TempDir dir;
    // The edge at x = 12 falls between the shown columns 2 and 3, as the picture shrinks by 4. The
    // kernel reaches across it, so pixels beside it mix both halves.
    const auto half_hidden_red = [](int x, int) { return x < 12 ? Rgba{255, 0, 0, 0} : Rgba{0, 0, 255, 255}; };
    save_png(rgba_picture(24, 8, half_hidden_red), dir / "p.png");
    const QImage shown = load_pixels(dir / "p.png", {6, 6});
    ASSERT_EQ(shown.size(), QSize(6, 2));
    // Guards the test itself: a shrink that merely picked single source pixels would pass the
    // colour checks without ever mixing the two halves.
    bool some_edge_pixel_is_partly_transparent = false;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const Rgba p = displayed(shown, x, y);
            EXPECT_EQ(p[0], 0) << "red bled into " << x << "," << y;
            // Blue is 255 wherever the source is visible, so its premultiplied value follows
            // alpha. A blue above alpha means the colour was left straight.
            EXPECT_LE(p[2], p[3]) << "not premultiplied at " << x << "," << y;
            some_edge_pixel_is_partly_transparent |= p[3] > 0 && p[3] < 255;
        }
    EXPECT_TRUE(some_edge_pixel_is_partly_transparent);
}

// Opacity is judged by the pixels and not by the file's colour type. The same colours saved
// without an alpha channel must give the same picture, so the two are compared after conversion to
// a common format.
TEST(PageImage, AnAlphaChannelThatIsOpaqueEverywhereGivesAnOpaqueImage)
{
    const TempDir dir;
    save_png(rgba_picture(37, 29, opaque_patterned), dir / "rgba.png");
    save_png(rgb_picture(37, 29, opaque_patterned), dir / "rgb.png");
    const ScaledPageImage with_alpha = load_once(dir / "rgba.png", {12, 12});
    ASSERT_TRUE(with_alpha.image);
    EXPECT_FALSE(with_alpha.image->hasAlphaChannel());
    EXPECT_EQ(premultiplied_pixels(*with_alpha.image), load_pixels(dir / "rgb.png", {12, 12}));
}

// The pattern has translucent and clear blocks, so the shown image has to keep its alpha. The
// format is checked on the loaded image itself, as premultiplied_pixels() could hide a wrong one.
TEST(PageImage, DisplayImageNeedsNoConversionToPaint)
{
    const TempDir dir;
    save_png(rgba_picture(8, 6, patterned), dir / "p.png");
    const ScaledPageImage loaded = load_once(dir / "p.png", {4, 4});
    ASSERT_TRUE(loaded.image);
    EXPECT_EQ(loaded.image->format(), QImage::Format_ARGB32_Premultiplied);
}

// One way to store a 5 × 3 picture, along with the colours it should show. The writer is a
// function, so the file is made inside the test's own temporary folder.
struct PngKindCase {
    const char* name;
    std::function<void(const fs::path&)> write;
    PixelPattern expected;  // straight alpha
};

class PngKinds : public testing::TestWithParam<PngKindCase> {};

TEST_P(PngKinds, DisplayTheirPixelsExactly)
{
    const TempDir dir;
    GetParam().write(dir / "p.png");
    // The box is far larger than the picture, so nothing is resampled and each pixel can be
    // checked for equality.
    const QImage shown = load_pixels(dir / "p.png", {100, 100});
    ASSERT_EQ(shown.size(), QSize(5, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(displayed(shown, x, y), premultiplied(GetParam().expected(x, y))) << x << "," << y;
}

namespace {

// Reaches 4 * 50 + 2 * 20 = 240 on a 5 × 3 picture, so there every pixel has a level of its own or
// nearly so, and none wraps. On larger pictures the cast wraps at 256.
std::uint8_t level(int x, int y) { return std::uint8_t(x * 50 + y * 20); }
// The first column is clear and the rest falls from 230 to 105 on a 5 × 3 picture, so full
// transparency and many partial levels are both covered.
std::uint8_t alpha(int x, int y) { return std::uint8_t(x == 0 ? 0 : 255 - (x + y) * 25); }
Rgba grey(int x, int y) { return {level(x, y), level(x, y), level(x, y), 255}; }
Rgba grey_alpha(int x, int y) { return {level(x, y), level(x, y), level(x, y), alpha(x, y)}; }
// Green runs against red and blue depends on the row alone, so swapped channels or swapped rows
// change the result.
Rgba colour(int x, int y) { return {level(x, y), std::uint8_t(255 - level(x, y)), std::uint8_t(y * 100), 255}; }
Rgba colour_alpha(int x, int y)
{
    Rgba p = colour(x, y);
    p[3] = alpha(x, y);
    return p;
}
// Holds an opaque, a clear and a half-transparent entry, so a palette's separate alpha list has to
// be applied. palette_picture() and few_colours() must pick entries by the same (x + y) % 4.
const Rgba FEW_COLOURS[] = {{200, 30, 40, 255}, {10, 220, 90, 255}, {0, 0, 0, 0}, {250, 250, 10, 128}};
Rgba few_colours(int x, int y) { return FEW_COLOURS[(x + y) % 4]; }
// What 16-bit samples of (level * 257 + 200) round to: one above the level, which truncating them would give.
Rgba rounded_up(Rgba p)
{
    // A level of 50 is stored as 50 * 257 + 200 = 13050, which is 50.8 in eight bits and rounds to
    // 51, while its top byte is 50. 255 has nowhere to go, and alpha is stored exactly, so it
    // stays.
    const auto up = [](std::uint8_t level) { return std::uint8_t(level == 255 ? 255 : level + 1); };
    return {up(p[0]), up(p[1]), up(p[2]), p[3]};
}

// A 5 × 3 picture of `colour_type` at `bit_depth` whose samples come from `pattern`; 16-bit colour
// samples are v * 257 + 200 (clipped at 65535), alpha exactly a * 257; sub-byte grey keeps the
// top bits of the level.
PngPicture picture_of(int colour_type, int bit_depth, PixelPattern pattern, bool interlaced = false)
{
    // In PNG, colour types 0 and 4 have one grey channel, and 2 and 6 have three colour channels.
    // The channel after those is alpha, so the same index test works for grey and for colour.
    const int colour_channels = colour_type == 0 || colour_type == 4 ? 1 : 3;
    const SamplePattern samples = [=](std::uint32_t x, std::uint32_t y, int c) {
        const Rgba p = pattern(int(x), int(y));
        const bool is_alpha = c == colour_channels;
        const unsigned level = is_alpha ? p[3] : p[std::size_t(c)];
        // The sum can pass the 16-bit range, as 255 * 257 + 200 = 65735, so it is clipped before
        // the cast, which would otherwise wrap it to a dark value.
        if (bit_depth == 16)
            return std::uint16_t(is_alpha ? level * 257 : std::min(level * 257 + 200, 65535u));
        // At 8 bits the shift is zero and the level is kept. At 1 bit only the top bit is left, so
        // 250 becomes 1 and 0 stays 0.
        return std::uint16_t(level >> (8 - bit_depth));
    };
    return {{5, 3, colour_type, bit_depth, interlaced, {}, {}, {}}, samples};
}

PngPicture palette_picture()
{
    // The samples are indexes into the palette, not levels. The alpha list starts as an empty
    // vector and not as an absent one, because the loop appends to it.
    PngPicture picture{{5, 3, 3, 8, false, {}, std::vector<std::uint8_t>{}, {}},
                       [](std::uint32_t x, std::uint32_t y, int) { return std::uint16_t((x + y) % 4); }};
    for (const Rgba& c : FEW_COLOURS) {
        picture.format.palette.push_back({c[0], c[1], c[2]});
        picture.format.palette_alphas->push_back(c[3]);
    }
    return picture;
}

// The 1-bit entry asks grey() for column 0 or 5, so its levels are 0 and 250. These are stored as
// 0 and 1 and must be shown as 0 and 255, the full range. The interlaced entry has the same pixels
// as the plain one, so only their order in the file differs.
const PngKindCase png_kinds[] = {
    {"grey", [](const fs::path& f) { save_png(picture_of(0, 8, grey), f); }, grey},
    {"grey_alpha", [](const fs::path& f) { save_png(picture_of(4, 8, grey_alpha), f); }, grey_alpha},
    {"grey_1_bit", [](const fs::path& f) { save_png(picture_of(0, 1, [](int x, int y) { return grey((x + y) % 2 * 5, 0); }), f); },
     [](int x, int y) { return Rgba{std::uint8_t((x + y) % 2 * 255), std::uint8_t((x + y) % 2 * 255),
                                    std::uint8_t((x + y) % 2 * 255), 255}; }},
    {"rgb", [](const fs::path& f) { save_png(picture_of(2, 8, colour), f); }, colour},
    {"rgba", [](const fs::path& f) { save_png(picture_of(6, 8, colour_alpha), f); }, colour_alpha},
    {"palette", [](const fs::path& f) { save_png(palette_picture(), f); }, few_colours},
    {"rgb_16_bit", [](const fs::path& f) { save_png(picture_of(2, 16, colour), f); },
     [](int x, int y) { return rounded_up(colour(x, y)); }},
    {"rgba_16_bit", [](const fs::path& f) { save_png(picture_of(6, 16, colour_alpha), f); },
     [](int x, int y) { return rounded_up(colour_alpha(x, y)); }},
    {"grey_16_bit", [](const fs::path& f) { save_png(picture_of(0, 16, grey), f); },
     [](int x, int y) { return rounded_up(grey(x, y)); }},
    {"interlaced_rgba", [](const fs::path& f) { save_png(picture_of(6, 8, colour_alpha, true), f); }, colour_alpha},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Files, PngKinds, testing::ValuesIn(png_kinds),
                         [](const auto& info) { return std::string(info.param.name); });

// The function prepares the folder and returns the path to load, which need not exist afterwards.
struct BrokenCase {
    const char* name;
    std::function<fs::path(const TempDir&)> make;
    PictureFailure::Kind kind;
};

class BrokenInputs : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenInputs, GiveNoImageAndTheirOwnDescription)
{
    const TempDir dir;
    const ScaledPageImage loaded = load_once(GetParam().make(dir), {880, 460});
    EXPECT_FALSE(loaded.image);
    EXPECT_EQ(loaded.failure.kind, GetParam().kind) << loaded.failure.text();
    EXPECT_FALSE(loaded.failure.text().empty());
    // The description has to fit on one line, so a message of several lines from a library must
    // not come through as it is.
    EXPECT_EQ(loaded.failure.text().find('\n'), std::string::npos) << loaded.failure.text();
}

namespace {

// Writes a whole picture, copies it and cuts the copy to the given fraction of its length, so
// everything before the cut is a valid PNG.
fs::path truncated_png(const TempDir& dir, double kept)
{
    const auto noise = [](int x, int y) {
        // The unsigned product wraps and its top byte becomes the level. That gives a busy picture
        // that is the same on every run.
        const auto level = std::uint8_t((x * 7919 + y * 104729) * 2654435761u >> 24);
        return Rgba{level, level, level, 255};
    };
    save_png(grey_picture(64, 64, noise), dir / "whole.png");
    const auto size = fs::file_size(dir / "whole.png");
    fs::copy_file(dir / "whole.png", dir / "page.png");
    fs::resize_file(dir / "page.png", std::uintmax_t(size * kept));
    return dir / "page.png";
}

using Kind = PictureFailure::Kind;

// Several entries are there for how they could hang a load: opening a FIFO for reading can wait
// for a writer that never comes, and /dev/zero never ends. Both must be refused as unreadable. The
// kind depends on how much is left of a cut file: half is truncated data, while a fiftieth no
// longer counts as a PNG.
const BrokenCase broken_cases[] = {
    {"missing", [](const TempDir& d) { return d / "page.png"; }, Kind::unreadable},
    {"folder", [](const TempDir& d) { fs::create_directory(d / "page.png"); return d / "page.png"; }, Kind::unreadable},
    {"fifo", [](const TempDir& d) { mkfifo((d / "page.png").c_str(), 0600); return d / "page.png"; }, Kind::unreadable},
    {"endless_device",
     [](const TempDir& d) { fs::create_symlink("/dev/zero", d / "page.png"); return d / "page.png"; }, Kind::unreadable},
    {"under_a_file",
     [](const TempDir& d) { write_file(d / "file", "x"); return d / "file" / "page.png"; }, Kind::unreadable},
    {"zero_bytes", [](const TempDir& d) { write_file(d / "page.png", ""); return d / "page.png"; }, Kind::not_png},
    {"text_named_png", [](const TempDir& d) { write_file(d / "page.png", "hello\n"); return d / "page.png"; }, Kind::not_png},
    {"truncated_data", [](const TempDir& d) { return truncated_png(d, 0.5); }, Kind::truncated},
    {"truncated_header", [](const TempDir& d) { return truncated_png(d, 0.02); }, Kind::not_png},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Files, BrokenInputs, testing::ValuesIn(broken_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The two loads use separate decoders, so anything the first one passed on would have to live
// outside a decoder.
TEST(PageImage, AFailureLeavesNothingBehindForTheNextLoad)
{
    const TempDir dir;
    write_file(dir / "bad.png", "hello\n");
    save_png(rgba_picture(4, 3, patterned), dir / "good.png");
    EXPECT_FALSE(load_once(dir / "bad.png", {50, 50}).image);
    const ScaledPageImage good = load_once(dir / "good.png", {50, 50});
    EXPECT_TRUE(good.image);
    EXPECT_FALSE(good.failure) << good.failure.text();
}

// The third box is larger than the first two, so it can only be served if the page was kept at
// full size. Had the decoder kept the 20 × 10 result, 40 × 20 would need another decode.
TEST(PageImage, ANewBoxForTheSameUnchangedFileDoesNotDecodeAgain)
{
    const TempDir dir;
    save_png(rgba_picture(40, 20, patterned), dir / "p.png");
    PageDecoder decoder;
    EXPECT_EQ(pixels_of(decoder.load(dir / "p.png", {20, 20})).size(), QSize(20, 10));
    EXPECT_EQ(pixels_of(decoder.load(dir / "p.png", {10, 10})).size(), QSize(10, 5));
    EXPECT_EQ(pixels_of(decoder.load(dir / "p.png", {100, 100})).size(), QSize(40, 20));
    EXPECT_EQ(decoder.decode_count(), 1u);
}

TEST(PageImage, APictureLoadedWithoutRememberingLeavesTheKeptOneInPlace)
{
    const TempDir dir;
    save_png(rgba_picture(40, 20, patterned), dir / "shown.png");
    save_png(rgba_picture(40, 20, patterned), dir / "ahead.png");
    PageDecoder decoder;
    pixels_of(decoder.load(dir / "shown.png", {20, 20}));
    // The false asks the decoder not to remember this page. Were ahead.png kept all the same, the
    // last load would have to decode shown.png again and the count would be 3.
    pixels_of(decoder.load(dir / "ahead.png", {20, 20}, false));
    pixels_of(decoder.load(dir / "shown.png", {10, 10}));
    EXPECT_EQ(decoder.decode_count(), 2u);
}

TEST(PageImage, AFileChangedOnDiskIsDecodedAgain)
{
    const TempDir dir;
    const auto filled = [](std::uint8_t v) { return [v](int, int) { return Rgba{v, v, v, 255}; }; };
    save_png(rgba_picture(8, 8, filled(10)), dir / "p.png");
    PageDecoder decoder;
    EXPECT_EQ(displayed(pixels_of(decoder.load(dir / "p.png", {4, 4})), 0, 0), (Rgba{10, 10, 10, 255}));
    const auto modified = fs::last_write_time(dir / "p.png");
    save_png(rgba_picture(8, 8, filled(200)), dir / "p.png");
    // Sets the time two seconds ahead, so it differs from the old one even when both files were
    // written within one tick of the clock.
    fs::last_write_time(dir / "p.png", modified + std::chrono::seconds(2));
    EXPECT_EQ(displayed(pixels_of(decoder.load(dir / "p.png", {4, 4})), 0, 0), (Rgba{200, 200, 200, 255}));
    EXPECT_EQ(decoder.decode_count(), 2u);
}

// Copying keeps size and modification time (cp -p); only the file's change time or inode tells.
TEST(PageImage, AReplacementOfTheSameSizeAndModificationTimeIsDecodedAgain)
{
    const auto filled = [](std::uint8_t v) { return [v](int, int) { return Rgba{v, v, v, 255}; }; };
    const struct {
        const char* name;
        std::function<void(const fs::path& from, const fs::path& to)> replace;
    } cases[] = {
        {"copied_in_place", [](const fs::path& from, const fs::path& to) {
             fs::copy_file(from, to, fs::copy_options::overwrite_existing); }},
        {"renamed_over", [](const fs::path& from, const fs::path& to) { fs::rename(from, to); }},
    };
    for (const auto& c : cases) {
        // A folder for each case, since the renaming uses up new.png.
        const TempDir dir;
        // Stored without compression, so that both files have the same size whatever their pixels.
        save_png(rgba_picture(8, 8, filled(10)), dir / "p.png", {0, false});
        save_png(rgba_picture(8, 8, filled(200)), dir / "new.png", {0, false});
        ASSERT_EQ(fs::file_size(dir / "p.png"), fs::file_size(dir / "new.png"));
        const auto modified = fs::last_write_time(dir / "p.png");
        EXPECT_EQ(displayed(load_pixels(dir / "p.png", {4, 4}), 0, 0), (Rgba{10, 10, 10, 255}));
        // File times come from a clock that ticks every few milliseconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        c.replace(dir / "new.png", dir / "p.png");
        // Neither way of replacing keeps the old time by itself: a copy gets the current time and
        // a rename brings along that of new.png.
        fs::last_write_time(dir / "p.png", modified);
        EXPECT_EQ(displayed(load_pixels(dir / "p.png", {3, 3}), 0, 0), (Rgba{200, 200, 200, 255})) << c.name;
    }
}

TEST(PageImage, OnlyTheLastDecodedPictureIsKept)
{
    const TempDir dir;
    save_png(rgba_picture(8, 8, patterned), dir / "a.png");
    save_png(rgba_picture(8, 8, patterned), dir / "b.png");
    PageDecoder decoder;
    // The files hold equal pixels, so the decoder has to tell them apart by file. Loading b.png
    // pushes out a.png, and the third load decodes once more.
    for (const char* name : {"a.png", "b.png", "a.png"})
        pixels_of(decoder.load(dir / name, {4, 4}));
    EXPECT_EQ(decoder.decode_count(), 3u);
}

// A page inflated whole into the memory the page before it left stays where it was unfiltered,
// and the memo's picture of it is the page's own: a new box or a zoomed region made from it shows
// what a decoder of its own makes of the file. Pages of every kind and size in turn, so that the
// memory passes between rows left in place and rows copied.
TEST(PageImage, APageKeptWhereItWasInflatedShowsAsDecodedAnew)
{
    // The order matters: two pages of equal size and kind come first, then the row length, the
    // channels and the sample depth change from page to page.
    const struct {
        const char* name;
        PngPicture picture;
    } pages[] = {
        {"rgb.png", rgb_picture(60, 40, colour)},      {"rgb_again.png", rgb_picture(60, 40, few_colours)},
        {"rgba.png", rgba_picture(60, 40, colour_alpha)}, {"grey.png", grey_picture(61, 40, grey)},
        {"palette.png", palette_picture()},            {"rgb_16_bit.png", picture_of(2, 16, colour)},
        {"rgb_last.png", rgb_picture(60, 40, colour)},
    };
    const TempDir dir;
    PageDecoder decoder(1, ALWAYS_WHOLE);
    for (const auto& page : pages) {
        const fs::path file = dir / page.name;
        save_png(page.picture, file);
        pixels_of(decoder.load(file, {30, 30}));
        // The reference comes from a new decoder with the opposite setting, so it shares no memory
        // with the one under test and adds nothing to its count.
        EXPECT_EQ(pixels_of(decoder.load(file, {17, 17})), pixels_of(PageDecoder(1, NEVER_WHOLE).load(file, {17, 17})))
            << page.name;
        // Has to lie inside every page at scale 2. The smallest pages are 5 × 3, so 10 × 6 when
        // zoomed, and the region ends at column 9 and row 6.
        const QRect region(1, 1, 8, 5);
        EXPECT_EQ(pixels_of(decoder.load_region(file, 2.0, region)),
                  pixels_of(PageDecoder(1, NEVER_WHOLE).load_region(file, 2.0, region)))
            << page.name;
    }
    // Each page is loaded three times but decoded once, so the checks above did look at the kept
    // page and not at a fresh decode.
    EXPECT_EQ(decoder.decode_count(), std::size(pages));
}

TEST(PageImage, AStopRequestEndsTheLoadAndKeepsNothing)
{
    const TempDir dir;
    save_png(rgba_picture(40, 20, patterned), dir / "p.png");
    PageDecoder decoder;
    std::stop_source stop;
    // The stop is requested before the load starts, so the outcome does not depend on timing.
    stop.request_stop();
    const ScaledPageImage stopped = decoder.load(dir / "p.png", {20, 20}, true, stop.get_token());
    EXPECT_FALSE(stopped.image);
    EXPECT_EQ(stopped.failure.kind, PictureFailure::Kind::stopped);
    EXPECT_EQ(pixels_of(decoder.load(dir / "p.png", {20, 20})).size(), QSize(20, 10));
    // The stopped load counts as a decode too. A count of 1 would mean that the second load was
    // served from what the first one left.
    EXPECT_EQ(decoder.decode_count(), 2u) << "the stopped load kept its picture";
}
