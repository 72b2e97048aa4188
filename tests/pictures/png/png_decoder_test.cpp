/*
 * Compares the PNG decoder with libspng, pixel for pixel, over generated pictures of each colour
 * type and bit depth. A TableCase becomes a picture of repeatable noise, is written as a PNG and
 * comes back through our_rgba(), which widens the rows to 8-bit RGBA so that both decoders'
 * results can be compared. The tests decode streamed and whole, since both ways must hand over the
 * same rows, also when a file breaks off halfway. Further tests pin down the rule that picks the
 * way and the sharing of rows between threads.
 */
#include "viewer/pictures/png/png.h"

#include "tests/support/png_fixtures.h"
#include "tests/support/spng_reference.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Size {
    std::uint32_t width, height;
};

struct TableCase {
    int colour_type;
    int bit_depth;
    bool interlaced;
    bool transparency;  // a colour key, or alphas for part of the palette
    int palette_size;   // colour type 3 only
    Size size;

    std::string name() const
    {
        return "type " + std::to_string(colour_type) + ", " + std::to_string(bit_depth) + " bits, "
               + (interlaced ? "interlaced, " : "") + (transparency ? "tRNS, " : "")
               + (colour_type == 3 ? std::to_string(palette_size) + " colours, " : "") + std::to_string(size.width) + "×"
               + std::to_string(size.height);
    }
};

// Seeded noise that any pixel can be asked for again.
std::uint32_t noise(std::uint32_t seed, std::uint32_t x, std::uint32_t y, int c)
{
    // A pure function of its arguments, with unsigned arithmetic that may wrap. The picture's
    // samples rely on this: a pixel asked for twice has to give the same value.
    std::uint32_t h = seed * 0x9e3779b9u ^ x * 0x85ebca6bu ^ y * 0xc2b2ae35u ^ std::uint32_t(c) * 0x27d4eb2fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    return h;
}

PngPicture table_picture(const TableCase& c, std::uint32_t seed)
{
    // The number of values a sample may take. For a palette picture that is the palette's size and
    // not 2^depth, so the indexes stay inside the palette.
    const std::uint32_t levels = c.colour_type == 3 ? std::uint32_t(c.palette_size) : 1u << c.bit_depth;
    // The sample function captures `levels` and `seed` by value, so it stays valid after this
    // function returns.
    PngPicture picture{{c.size.width, c.size.height, c.colour_type, c.bit_depth, c.interlaced, {}, {}, {}},
                       [=](std::uint32_t x, std::uint32_t y, int channel) {
                           return std::uint16_t(levels == 65536 ? noise(seed, x, y, channel) & 0xffff
                                                                : noise(seed, x, y, channel) % levels);
                       }};
    for (int i = 0; i < (c.colour_type == 3 ? c.palette_size : 0); ++i)
        picture.format.palette.push_back({std::uint8_t(noise(seed, 1, std::uint32_t(i), 0)),
                                          std::uint8_t(noise(seed, 2, std::uint32_t(i), 0)),
                                          std::uint8_t(noise(seed, 3, std::uint32_t(i), 0))});
    if (c.transparency && c.colour_type == 3) {
        // Gives alphas to half the palette and one more: 1 of 1, 2 of 2, 9 of 16, 129 of 256. In
        // the larger palettes some entries are left to be opaque by default.
        picture.format.palette_alphas.emplace();
        for (int i = 0; i < c.palette_size / 2 + 1; ++i)
            picture.format.palette_alphas->push_back(std::uint8_t(noise(seed, 4, std::uint32_t(i), 0)));
    }
    // noise() repeats itself, so the samples read here are the ones that will be written for pixel
    // (0, 0), and at least that pixel matches the key.
    if (c.transparency && c.colour_type != 3)  // the first pixel's colour, so that some pixels match
        picture.format.colour_key = {picture.samples(0, 0, 0), picture.samples(0, 0, 1), picture.samples(0, 0, 2)};
    return picture;
}

std::vector<TableCase> every_kind()
{
    struct Kind {
        int colour_type;
        std::vector<int> depths;
        bool may_be_keyed;
    };
    // Gives the bit depths PNG allows for each colour type. Types 4 and 6 have an alpha channel of
    // their own and take no tRNS.
    const Kind kinds[] = {{0, {1, 2, 4, 8, 16}, true}, {2, {8, 16}, true}, {3, {1, 2, 4, 8}, true},
                          {4, {8, 16}, false},        {6, {8, 16}, false}};
    // The sizes are picked over by the edges they touch: at 1 × 1 six of the seven interlace
    // passes are empty, and 33 pixels of 1 bit fill four bytes and one bit of a fifth.
    std::vector<TableCase> cases;
    for (const Kind& kind : kinds)
        for (const int depth : kind.depths)
            for (const bool interlaced : {false, true})
                for (const bool transparency : {false, true})
                    for (const int palette_size : {1, 2, 16, 256})
                        for (const Size size : {Size{1, 1}, Size{7, 5}, Size{10, 8}, Size{33, 17}}) {
                            // The palette size means nothing to other colour types, so they are
                            // taken once, at size 1. Palettes larger than the depth can index are
                            // left out: at 2 bits, 1 and 2 colours stay and 16 and 256 go.
                            const bool palette = kind.colour_type == 3;
                            if ((transparency && !kind.may_be_keyed) || (!palette && palette_size != 1)
                                || (palette && palette_size > 1 << depth))
                                continue;
                            cases.push_back({kind.colour_type, depth, interlaced, transparency, palette_size, size});
                        }
    return cases;
}

// Both ways of inflating: streamed through ISA-L, and whole at once by libdeflate.
constexpr WholeInflateRule BOTH_WAYS[] = {NEVER_WHOLE, ALWAYS_WHOLE};

std::string way(const WholeInflateRule& whole) { return whole.max_bytes == 0 ? "streamed" : "whole"; }

// Pixels as 8-bit RGBA; `went_whole` tells whether the stream was inflated whole.
std::vector<std::uint8_t> our_rgba(const fs::path& file, PictureFailure& failure, const WholeInflateRule& whole,
                                   bool* went_whole = nullptr, WholeStreamMemory* memory = nullptr)
{
    // `failure` is set on each path, so a caller may pass the same variable again and again. Rows
    // handed over before a failure stay in the result, which lets the tests compare how far a
    // broken file got.
    OpenedPng png = open_png(file);
    std::vector<std::uint8_t> rgba;
    if (!png.decoder) {
        failure = png.failure;
        return rgba;
    }
    const PngDecoder& decoder = *png.decoder;
    // Used when the caller brings no memory. A caller that passes its own lets one decode reuse
    // what the last one left.
    WholeStreamMemory own;
    failure = png.decoder->for_each_row(
        [&](const std::uint8_t* row) { append_as_rgba(row, decoder.width(), decoder.channels(), rgba); }, whole,
        memory ? memory : &own);
    if (went_whole)
        *went_whole = decoder.went_whole();
    return rgba;
}

int expected_channels(const TableCase& c)
{
    // Indexed by colour type; the zeros stand for 1 and 5, which PNG does not have. Transparency
    // adds an alpha channel, taking grey from 1 to 2 channels and RGB and palette pictures from 3
    // to 4.
    const int without_key[] = {1, 0, 3, 3, 2, 0, 4};
    return c.transparency && c.colour_type < 4 ? (c.colour_type == 0 ? 2 : 4) : without_key[c.colour_type];
}

}  // namespace

// libspng is the oracle: the same pixels once both are 8-bit RGBA, for every kind of PNG.
TEST(PngDecoder, EveryKindOfPictureDecodesAsLibspngDecodesIt)
{
    const TempDir dir;
    std::uint32_t seed = 1;
    for (const TableCase& c : every_kind()) {
        // A new seed for each case gives each its own noise, yet the same noise on each run, so a
        // failing case can be repeated.
        const PngPicture picture = table_picture(c, seed++);
        const QByteArray png = png_bytes(picture);
        write_file(dir / "p.png", png);
        const ReferencePixels theirs = spng_decode(reinterpret_cast<const std::uint8_t*>(png.constData()),
                                                   std::size_t(png.size()));
        ASSERT_EQ(theirs.error, "") << c.name();
        for (const WholeInflateRule& whole : BOTH_WAYS) {
            PictureFailure failure;
            bool went_whole = false;
            const std::vector<std::uint8_t> ours = our_rgba(dir / "p.png", failure, whole, &went_whole);
            ASSERT_FALSE(failure) << c.name() << ", " << way(whole) << ": " << failure.text();
            EXPECT_TRUE(ours == theirs.rgba) << c.name() << ", " << way(whole);
            // Interlaced pictures are streamed even under ALWAYS_WHOLE.
            EXPECT_EQ(went_whole, whole.max_bytes > 0 && !c.interlaced) << c.name();
        }
        OpenedPng opened = open_png(dir / "p.png");
        ASSERT_TRUE(opened.decoder);
        EXPECT_EQ(opened.decoder->channels(), expected_channels(c)) << c.name();
    }
}

// Indexes past the palette show opaque black, and entries past tRNS stay opaque, as libspng has them.
TEST(PngDecoder, PaletteIndexesPastPlteAndTrnsAreOpaque)
{
    // One row: filter 0, then the indexes 0, 1 and 5. Index 0 has a colour and the alpha 0x80;
    // index 1 has a colour but no alpha, so 255; index 5 has neither and gives 0, 0, 0, 255.
    const QByteArray png = png_head(3, 1, 8, 3, false) + png_chunk("PLTE", "\x10\x20\x30\x40\x50\x60")
                           + png_chunk("tRNS", "\x80") + png_chunk("IDAT", qCompress(QByteArray("\0\0\1\5", 4)).mid(4))
                           + png_chunk("IEND", {});
    const TempDir dir;
    write_file(dir / "p.png", png);
    PictureFailure failure;
    const std::vector<std::uint8_t> expected = {0x10, 0x20, 0x30, 0x80, 0x40, 0x50, 0x60, 255, 0, 0, 0, 255};
    EXPECT_EQ(our_rgba(dir / "p.png", failure, {}), expected);
    EXPECT_FALSE(failure) << failure.text();
}

// However finely the pixel data is split, the pixels are the same and a broken CRC in the midst
// of the chunks is found, after the same rows either way.
TEST(PngDecoder, PixelDataSplitIntoTinyChunksDecodesAsInOne)
{
    const PngPicture picture = rgb_picture(97, 41, [](int x, int y) {
        return Rgba{std::uint8_t(noise(3, std::uint32_t(x), std::uint32_t(y), 0)), std::uint8_t(x * 5), std::uint8_t(y * 3), 255};
    });
    const QByteArray png = png_bytes(picture, {6, true});
    const TempDir dir;
    write_file(dir / "whole.png", png);
    PictureFailure failure;
    const std::vector<std::uint8_t> whole = our_rgba(dir / "whole.png", failure, NEVER_WHOLE);
    ASSERT_FALSE(failure) << failure.text();
    for (const int piece : {1, 2, 1000}) {
        const QByteArray split = with_idat_in_pieces(png, piece, 7);
        write_file(dir / "split.png", split);
        QByteArray broken = split;
        // Looks from halfway through the file, so that good chunks come before the broken one and
        // some rows can be decoded.
        const int middle = broken.indexOf("IDAT", broken.size() / 2);
        // `middle` is at the chunk's type, with its length in the 4 bytes before. The last CRC
        // byte lies past 4 bytes of type, the data and 3 more of CRC: middle + 7 + length.
        const int crc_end = middle + 7 + int(png_uint32(reinterpret_cast<const std::uint8_t*>(broken.constData()) + middle - 4));
        broken[crc_end] = char(broken[crc_end] ^ 1);
        write_file(dir / "broken.png", broken);
        // The rows that streaming gets out before the broken CRC are the yardstick: inflating
        // whole has to hand over the same ones, no more and no fewer.
        const std::vector<std::uint8_t> streamed_part = our_rgba(dir / "broken.png", failure, NEVER_WHOLE);
        for (const WholeInflateRule& rule : BOTH_WAYS) {
            EXPECT_TRUE(our_rgba(dir / "split.png", failure, rule) == whole) << piece << ", " << way(rule);
            EXPECT_FALSE(failure) << piece << ", " << way(rule) << ": " << failure.text();
            EXPECT_TRUE(our_rgba(dir / "broken.png", failure, rule) == streamed_part) << piece << ", " << way(rule);
            EXPECT_EQ(failure.kind, PictureFailure::Kind::bad_crc) << piece << ", " << way(rule) << ": " << failure.text();
        }
    }
}

// A row with an unknown filter ends the rows handed over at the same row either way, in a picture
// large enough for several windows of rows.
TEST(PngDecoder, AFaultyRowEndsThePictureAtTheSameRowEitherWay)
{
    const std::uint32_t width = 1500, height = 200;
    const PngPicture picture = rgb_picture(int(width), int(height), [](int x, int y) {
        return Rgba{std::uint8_t(x / 300 * 40), std::uint8_t(y / 50 * 60), 90, 255};
    });
    QByteArray rows;
    for (std::uint32_t y = 0; y < height; ++y) {
        // Rows are put together by hand so that row 150 of 200 can carry filter 7, which does not
        // exist. The others use filter 0 and hold their plain samples.
        rows += char(y == 150 ? 7 : 0);
        for (std::uint32_t x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                rows += char(picture.samples(x, y, c));
    }
    const QByteArray png = png_head(width, height, 8, 2, false) + png_chunk("IDAT", qCompress(rows).mid(4)) + png_chunk("IEND", {});
    const TempDir dir;
    write_file(dir / "p.png", png);
    PictureFailure streamed_failure, whole_failure;
    bool went_whole = false;
    const std::vector<std::uint8_t> streamed = our_rgba(dir / "p.png", streamed_failure, NEVER_WHOLE);
    EXPECT_TRUE(our_rgba(dir / "p.png", whole_failure, ALWAYS_WHOLE, &went_whole) == streamed);
    EXPECT_TRUE(went_whole);
    EXPECT_EQ(streamed_failure.kind, PictureFailure::Kind::bad_filter);
    EXPECT_EQ(whole_failure.text(), streamed_failure.text());
    // Two empty results would also be equal, so make sure that rows were handed over at all.
    EXPECT_GT(streamed.size(), 0u);
}

// Any bytes are a filtered stream: rows of noise under every filter type in turn, so that some
// need no row above and the rows of a stream inflated whole are unfiltered in runs side by side;
// each decode into the memory the one before left.
TEST(PngDecoder, RowsUnfilteredInRunsSideBySideDecodeAsLibspngDecodesThem)
{
    const std::uint32_t width = 301, height = 203;
    QByteArray rows;
    for (std::uint32_t y = 0; y < height; ++y) {
        // Goes through the five filter types in turn. None and Sub, 0 and 1, do not look at the
        // row above, so a run of rows can start there without waiting for the one before.
        rows += char(y % 5);
        for (std::uint32_t x = 0; x < width * 4; ++x)
            rows += char(noise(9, x, y, 0));
    }
    const QByteArray png = png_head(width, height, 8, 6, false) + png_chunk("IDAT", qCompress(rows).mid(4)) + png_chunk("IEND", {});
    const TempDir dir;
    write_file(dir / "p.png", png);
    const ReferencePixels theirs = spng_decode(reinterpret_cast<const std::uint8_t*>(png.constData()), std::size_t(png.size()));
    ASSERT_EQ(theirs.error, "");
    // Kept outside the loop so that later decodes start with memory full of old bytes, which must
    // not show in the pixels.
    WholeStreamMemory memory;
    for (const int threads : {1, 2, 4, 7}) {
        PictureFailure failure;
        bool went_whole = false;
        // A ratio of 0 lets any compression pass, so the budget alone decides and only the number
        // of threads changes from one decode to the next.
        const WholeInflateRule rule{0, WHOLE_STREAM_BUDGET, threads};
        EXPECT_TRUE(our_rgba(dir / "p.png", failure, rule, &went_whole, &memory) == theirs.rgba) << threads;
        EXPECT_FALSE(failure) << threads << ": " << failure.text();
        EXPECT_TRUE(went_whole) << threads;
    }
}

// A page of flat colour, as digital comics are drawn, is inflated whole by the rule a decoder
// starts with, and gives libspng's pixels.
TEST(PngDecoder, AFlatPageInflatedWholeDecodesAsLibspngDecodesIt)
{
    const PngPicture picture = rgb_picture(1200, 900, [](int x, int y) {
        const bool line = (x + y) % 97 < 3;
        return Rgba{std::uint8_t(line ? 20 : x / 200 * 40), std::uint8_t(line ? 20 : 200 - y / 150 * 30), 160, 255};
    });
    const QByteArray png = png_bytes(picture, {6, true});
    // Adds up the IDAT chunks with the 12 bytes each has around its data, reading the length from
    // the 4 bytes before the type.
    std::uint64_t stream_bytes = 0;
    for (qsizetype at = png.indexOf("IDAT"); at >= 0; at = png.indexOf("IDAT", at + 4))
        stream_bytes += png_uint32(reinterpret_cast<const std::uint8_t*>(png.constData()) + at - 4) + 12;
    // A row inflates to its 3600 bytes and one filter byte, 3240900 in all. Checked first, so that
    // a picture which no longer compresses far enough is told apart from a decoder that ignores
    // the rule.
    ASSERT_TRUE(WholeInflateRule{}.applies(stream_bytes, 900 * (1200 * 3 + 1))) << stream_bytes;
    const TempDir dir;
    write_file(dir / "flat.png", png);
    PictureFailure failure;
    bool went_whole = false;
    const std::vector<std::uint8_t> ours = our_rgba(dir / "flat.png", failure, {}, &went_whole);
    ASSERT_FALSE(failure) << failure.text();
    EXPECT_TRUE(went_whole);
    const ReferencePixels theirs = spng_decode(reinterpret_cast<const std::uint8_t*>(png.constData()), std::size_t(png.size()));
    ASSERT_EQ(theirs.error, "");
    EXPECT_TRUE(ours == theirs.rgba);
}

// Whole at once only where the stream compresses far and both fit the budget.
TEST(PngDecoder, TheWholeStreamRuleWeighsCompressionAndMemory)
{
    // Inflated data has to be at least 40 times the stream, and the two together at most 1000
    // bytes. So 10 → 400 passes and 399 does not; 20 + 980 just fits and 21 + 980 does not. The
    // largest 64-bit values must be turned down too, although their sum does not fit in 64 bits.
    const WholeInflateRule rule{40, 1000};
    const struct {
        std::uint64_t stream, inflated;
        bool whole;
    } cases[] = {
        {10, 400, true}, {10, 399, false}, {20, 980, true}, {21, 980, false}, {0, 0, true}, {1001, 0, false},
        {1, 1000, false}, {std::uint64_t(-1), std::uint64_t(-1), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rule.applies(c.stream, c.inflated), c.whole) << c.stream << " → " << c.inflated;
    EXPECT_FALSE(NEVER_WHOLE.applies(1, 1000));
    EXPECT_TRUE(ALWAYS_WHOLE.applies(100, 1));
}
