#include "viewer/pictures/png/png_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct RowKind {
    int colour_type;
    int bit_depth;
    bool transparency;  // tRNS: a colour key, or alphas for part of the palette

    std::string name() const
    {
        return "type " + std::to_string(colour_type) + ", " + std::to_string(bit_depth) + " bits"
               + (transparency ? ", tRNS" : "");
    }
};

std::vector<RowKind> every_row_kind()
{
    std::vector<RowKind> kinds;
    for (const bool transparency : {false, true}) {
        for (const int depth : {1, 2, 4, 8, 16})
            kinds.push_back({0, depth, transparency});
        for (const int depth : {1, 2, 4, 8})
            kinds.push_back({3, depth, transparency});
        for (const int depth : {8, 16})
            kinds.push_back({2, depth, transparency});
    }
    for (const int type : {4, 6})
        for (const int depth : {8, 16})
            kinds.push_back({type, depth, false});
    return kinds;
}

std::uint8_t byte_of(std::size_t seed) { return std::uint8_t((seed * 0x9e3779b9u) >> 24); }

// The c-th sample of pixel x as the row holds it.
unsigned file_sample(const PngPixelFormat& format, const std::vector<std::uint8_t>& row, std::uint32_t x, int c)
{
    const std::size_t index = std::size_t(x) * std::size_t(format.file_channels) + std::size_t(c);
    if (format.bit_depth == 16)
        return unsigned(row[2 * index]) << 8 | row[2 * index + 1];
    const std::size_t bit = index * std::size_t(format.bit_depth);
    return unsigned(row[bit / 8] >> (8 - format.bit_depth - int(bit % 8))) & ((1u << format.bit_depth) - 1);
}

// A palette of every colour the depth can index, half of them given alphas; or a key of the first
// pixel's samples, so that some pixels match it.
PngPixelFormat format_of(const RowKind& kind, const std::vector<std::uint8_t>& row)
{
    PngPixelFormat format = pixel_format_of({1, 1, kind.bit_depth, kind.colour_type, 0, 0, 0}).format;
    std::vector<std::uint8_t> plte(3u << kind.bit_depth), trns;
    for (std::size_t i = 0; i < plte.size(); ++i)
        plte[i] = byte_of(i + 7);
    if (kind.colour_type == 3) {
        EXPECT_FALSE(add_palette(format, plte.data(), plte.size()));
    }
    if (!kind.transparency)
        return format;
    for (std::size_t i = 0; kind.colour_type == 3 && i < plte.size() / 6 + 1; ++i)
        trns.push_back(byte_of(i + 99));
    for (int c = 0; kind.colour_type != 3 && c < format.file_channels; ++c) {
        const unsigned sample = file_sample(format, row, 0, c);
        trns.insert(trns.end(), {std::uint8_t(sample >> 8), std::uint8_t(sample)});
    }
    EXPECT_FALSE(add_transparency(format, trns.data(), trns.size()));
    return format;
}

// The 8-bit samples, a pixel at a time, from what each kind of sample means.
std::vector<std::uint8_t> expected_samples(const PngPixelFormat& format, const std::vector<std::uint8_t>& row,
                                           std::uint32_t width)
{
    std::vector<std::uint8_t> samples;
    for (std::uint32_t x = 0; x < width; ++x) {
        if (format.is_palette()) {
            const auto& entry = format.palette[file_sample(format, row, x, 0)];
            samples.insert(samples.end(), entry.begin(), entry.begin() + format.channels);
            continue;
        }
        bool matches = bool(format.colour_key);
        for (int c = 0; c < format.file_channels; ++c) {
            const unsigned sample = file_sample(format, row, x, c);
            matches = matches && sample == (*format.colour_key)[std::size_t(c)];
            const double top = double((1u << format.bit_depth) - 1);
            samples.push_back(std::uint8_t(std::lround(sample * 255.0 / top)));
        }
        if (format.colour_key)
            samples.push_back(matches ? 0 : 255);
    }
    return samples;
}

}  // namespace

// Every kind of row at every width up to a few whole table entries past the widest, with the row
// and the samples allocated exactly, so that a sanitizer sees any byte read or written past them.
TEST(PngRows, EveryKindOfRowBecomesTheSamplesItsPixelsMean)
{
    for (const RowKind& kind : every_row_kind())
        for (std::uint32_t width = 1; width <= 40; ++width) {
            PngPixelFormat format = pixel_format_of({width, 1, kind.bit_depth, kind.colour_type, 0, 0, 0}).format;
            std::vector<std::uint8_t> row(format.row_bytes(width));
            for (std::size_t i = 0; i < row.size(); ++i)
                row[i] = byte_of(i + width);
            // The first pixel again near the end, so that the key meets more than one pixel.
            std::copy_n(row.begin(), std::size_t(format.filter_bytes), row.end() - format.filter_bytes);
            format = format_of(kind, row);
            std::vector<std::uint8_t> out(std::size_t(width) * std::size_t(format.channels));
            const std::uint8_t* samples = PngRowSamples(format).of(row.data(), width, out.data());
            const std::vector<std::uint8_t> ours(samples, samples + out.size());
            EXPECT_EQ(ours, expected_samples(format, row, width)) << kind.name() << ", " << width << " pixels";
        }
}

// A key sample beyond what the depth holds matches no pixel, not even one whose samples, taken
// together as a key matching all of them at once would take them, come to the same number.
TEST(PngRows, AKeySampleBeyondTheDepthMatchesNoPixel)
{
    const struct {
        int colour_type;
        std::vector<std::uint8_t> trns, row;
    } cases[] = {
        {0, {1, 0}, {0, 255}},
        {2, {1, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        PngPixelFormat format = pixel_format_of({2, 1, 8, c.colour_type, 0, 0, 0}).format;
        ASSERT_FALSE(add_transparency(format, c.trns.data(), c.trns.size()));
        std::vector<std::uint8_t> out(2 * std::size_t(format.channels));
        const std::uint8_t* samples = PngRowSamples(format).of(c.row.data(), 2, out.data());
        for (std::size_t x = 0; x < 2; ++x)
            EXPECT_EQ(samples[(x + 1) * std::size_t(format.channels) - 1], 255) << "type " << c.colour_type << ", " << x;
    }
}
