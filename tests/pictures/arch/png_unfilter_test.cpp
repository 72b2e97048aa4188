#include "viewer/pictures/arch/png_unfilter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace {

// The five filters byte by byte, as plainly as they can be written.
std::uint8_t paeth_reference(int a, int b, int c)
{
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return std::uint8_t(a);
    return std::uint8_t(pb <= pc ? b : c);
}

void unfilter_reference(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* prior, std::size_t length, int bpp)
{
    for (std::size_t i = 0; i < length; ++i) {
        const int a = i >= std::size_t(bpp) ? row[i - std::size_t(bpp)] : 0;
        const int b = prior[i];
        const int c = i >= std::size_t(bpp) ? prior[i - std::size_t(bpp)] : 0;
        const int predictions[] = {0, a, b, (a + b) / 2, paeth_reference(a, b, c)};
        row[i] = std::uint8_t(row[i] + predictions[filter]);
    }
}

}  // namespace

// Each set of loops, every filter and pixel size, on rows of odd widths: one pixel (which is also
// the last, loaded apart), a few, one register's worth of bytes and one more, and enough for every
// loop's main body. The rows are allocated exactly, so that a sanitizer build catches a read past a
// row's last pixel.
TEST(PngUnfilter, EveryFilterAndPixelSizeMatchesThePlainReference)
{
    std::mt19937 random(7);
    for (const PngUnfilters* loops : runnable_png_unfilters())
        for (const int bpp : {1, 2, 3, 4, 6, 8})
            for (std::uint8_t filter = 0; filter < 5; ++filter)
                for (const std::size_t pixels : {1, 2, 3, 5, 6, 16, 17, 333}) {
                    const std::size_t length = pixels * std::size_t(bpp);
                    std::vector<std::uint8_t> prior(length), row(length + 1);
                    for (auto& b : prior)
                        b = std::uint8_t(random());
                    for (auto& b : row)
                        b = std::uint8_t(random());
                    row[0] = filter;
                    std::vector<std::uint8_t> expected(row.begin() + 1, row.end());
                    unfilter_reference(filter, expected.data(), prior.data(), length, bpp);
                    ASSERT_TRUE(loops->row(row.data(), prior.data(), length, bpp));
                    EXPECT_TRUE(std::vector<std::uint8_t>(row.begin() + 1, row.end()) == expected)
                        << loops->name << ": filter " << int(filter) << ", " << bpp << " bytes a pixel, " << pixels
                        << " pixels";
                }
}

// Paeth's ties and Average's ninth bit are where a vectorised filter goes wrong: neighbourhoods
// built from levels at the edges of the byte range, every combination.
TEST(PngUnfilter, PaethAndAverageAgreeOnEveryNeighbourhoodOfEdgeLevels)
{
    const std::uint8_t levels[] = {0, 1, 2, 127, 128, 129, 253, 254, 255};
    for (const PngUnfilters* loops : runnable_png_unfilters())
        for (const std::uint8_t filter : {std::uint8_t(3), std::uint8_t(4)})
            for (const std::uint8_t a : levels)
                for (const std::uint8_t b : levels)
                    for (const std::uint8_t c : levels) {
                        // Three pixels of 3 bytes, the row above made of `c` then `b`: the middle
                        // pixel goes through the loops' main body, the last through its own path.
                        std::vector<std::uint8_t> prior = {c, c, c, b, b, b, c, b, c};
                        std::vector<std::uint8_t> row = {filter, a, a, a, 5, 5, 5, a, b, c};
                        std::vector<std::uint8_t> expected(row.begin() + 1, row.end());
                        unfilter_reference(filter, expected.data(), prior.data(), 9, 3);
                        ASSERT_TRUE(loops->row(row.data(), prior.data(), 9, 3));
                        ASSERT_TRUE(std::vector<std::uint8_t>(row.begin() + 1, row.end()) == expected)
                            << loops->name << ", " << int(filter) << ": " << int(a) << " " << int(b) << " " << int(c);
                    }
}

// The Paeth predictor of each set of loops for every left, above and upper left byte: a row of two
// one-byte pixels whose first comes out as `left` and whose second is the prediction itself.
TEST(PngUnfilter, PaethPredictsAsThePlainReferenceForEveryThreeBytes)
{
    for (const PngUnfilters* loops : runnable_png_unfilters())
        for (int c = 0; c < 256; ++c)
            for (int b = 0; b < 256; ++b) {
                const std::uint8_t prior[] = {std::uint8_t(c), std::uint8_t(b)};
                for (int a = 0; a < 256; ++a) {
                    std::uint8_t row[] = {4, std::uint8_t(a - c), 0};
                    loops->row(row, prior, 2, 1);
                    if (row[2] != paeth_reference(a, b, c))
                        FAIL() << loops->name << ": left " << a << ", above " << b << ", upper left " << c;
                }
            }
}

// Runs of rows, as a window of the decoder holds them: Paeth rows next to each other are undone
// two (or four) at once, each a pixel or two behind the one above, so the table mixes runs of them
// of every length up to seven with the other filters.
TEST(PngUnfilter, RunsOfRowsMatchThePlainReferenceRowByRow)
{
    const std::vector<std::vector<std::uint8_t>> runs = {{4},          {4, 4},          {4, 4, 4},
                                                         {1, 4, 4, 2}, {4, 4, 4, 4, 4}, {4, 3, 4, 4, 0, 4, 4, 4, 4, 4, 4, 4, 1}};
    std::mt19937 random(11);
    for (const PngUnfilters* loops : runnable_png_unfilters())
        for (const int bpp : {1, 2, 3, 4, 6, 8})
            for (const std::size_t pixels : {1, 2, 3, 4, 5, 17})
                for (const std::vector<std::uint8_t>& filters : runs) {
                    const std::size_t length = pixels * std::size_t(bpp), line = length + 1;
                    std::vector<std::uint8_t> prior(length), lines(filters.size() * line);
                    for (auto& b : prior)
                        b = std::uint8_t(random());
                    for (auto& b : lines)
                        b = std::uint8_t(random());
                    std::vector<std::uint8_t> expected = lines, above = prior;
                    for (std::size_t i = 0; i < filters.size(); ++i) {
                        lines[i * line] = expected[i * line] = filters[i];
                        unfilter_reference(filters[i], expected.data() + i * line + 1, above.data(), length, bpp);
                        above.assign(expected.begin() + std::ptrdiff_t(i * line + 1), expected.begin() + std::ptrdiff_t((i + 1) * line));
                    }
                    ASSERT_EQ(loops->lines(lines.data(), prior.data(), filters.size(), length, bpp), filters.size());
                    EXPECT_TRUE(lines == expected) << loops->name << ": " << bpp << " bytes a pixel, " << pixels
                                                   << " pixels, " << filters.size() << " rows from filter " << int(filters[0]);
                }
}

TEST(PngUnfilter, RunsOfRowsStopAtTheFirstUnknownFilterType)
{
    std::vector<std::uint8_t> prior(4), lines = {4, 1, 2, 3, 4, 4, 1, 2, 3, 4, 7, 1, 2, 3, 4, 4, 1, 2, 3, 4};
    EXPECT_EQ(unfilter_lines(lines.data(), prior.data(), 4, 4, 4), 2u);
}

TEST(PngUnfilter, AnUnknownFilterTypeIsRefused)
{
    std::vector<std::uint8_t> prior(4), row = {5, 1, 2, 3, 4};
    EXPECT_FALSE(unfilter_row(row.data(), prior.data(), 4, 4));
}
