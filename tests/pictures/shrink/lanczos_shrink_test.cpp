/*
 * Tests a Lanczos shrink from its weights up to finished pictures. Taps and the tap table are
 * checked directly, narrowing across is compared between a whole row and stretches of it, and
 * whole pictures are held to flat tones, to expected formats and to a separate plain Lanczos3
 * computation. The picture tests are parameterized over kernel sets and threading, and go through
 * shrunk_on, which turns a pixel function into rows and feeds them in from top to bottom. Pixels
 * are compared as stored bytes, premultiplied, in B, G, R, A order.
 */
#include "viewer/pictures/shrink/lanczos_across.h"
#include "viewer/pictures/shrink/lanczos_shrink.h"
#include "viewer/pictures/shrink/lanczos_weights.h"
#include "viewer/pictures/shrink/shrink.h"

#include "tests/support/lanczos_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace {

using Samples = std::vector<std::uint8_t>;
// The samples of one pixel, `channels` of them.
using SampleFn = std::function<Samples(int x, int y)>;

// Each set of kernels the processor runs, with both passes on one thread or on two.
struct ShrinkPath {
    const LanczosKernels* kernels;
    bool two_threads;
};

// Both threadings of a kernel set stand next to each other, so two runnable sets give four paths.
// A path keeps only a pointer, so the kernels must outlive the whole test run.
std::vector<ShrinkPath> every_path()
{
    std::vector<ShrinkPath> paths;
    for (const LanczosKernels* kernels : runnable_lanczos_kernels())
        for (const bool two_threads : {false, true})
            paths.push_back({kernels, two_threads});
    return paths;
}

std::vector<Samples> rows_of(QSize source, const SampleFn& pixel)
{
    // Rows start empty and grow by what `pixel` returns, so it has to return exactly as many
    // samples as the channels named to the shrink: the shrink gets a bare pointer to each row and
    // no length to check it against.
    std::vector<Samples> rows(std::size_t(source.height()));
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            for (std::uint8_t s : pixel(x, y))
                rows[std::size_t(y)].push_back(s);
    return rows;
}

QImage shrunk_on(const ShrinkPath& path, QSize source, int channels, QSize target, const SampleFn& pixel)
{
    const std::vector<Samples> rows = rows_of(source, pixel);
    // The 1 below is the thread count that this suite takes as its two-thread path. `rows` lives
    // until the call has returned, so plain pointers into it are enough for the taker.
    if (path.two_threads)
        return shrunk_as_fed(source, channels, target, [&](const RowTaker& take) {
            for (const Samples& row : rows)
                take(row.data());
        }, 1, *path.kernels);
    // All rows go in, in order, before the result is taken.
    LanczosShrink shrink(source, channels, target, *path.kernels);
    for (const Samples& row : rows)
        shrink.add_row(row.data());
    return shrink.take_result();
}

// Fetches the path from the test parameter, so a test body names only shapes and pixels and runs
// once for each path.
class LanczosShrinkPath : public testing::TestWithParam<ShrinkPath> {
protected:
    static QImage shrunk(QSize source, int channels, QSize target, const SampleFn& pixel)
    {
        return shrunk_on(GetParam(), source, channels, target, pixel);
    }
};

// Premultiplied B, G, R, A as stored.
std::array<int, 4> stored(const QImage& image, int x, int y)
{
    // Steps four bytes a pixel, so it holds only for 32-bit formats, and in B, G, R, A order only
    // on a little-endian machine. There is no bounds check: x and y must lie inside the image.
    const std::uint8_t* p = image.constScanLine(y) + 4 * x;
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace

TEST(LanczosWeights, SumToOneAndStayWithinTheLineAtEveryFactor)
{
    // Besides shrinks there are an unchanged size (900 to 900) and enlargements. In 1 to 5 the
    // single input must carry the full weight for all five outputs.
    const struct {
        int in, out;
    } cases[] = {{2, 1},    {3, 2},     {7, 3},    {1000, 999}, {900, 900}, {37, 1}, {20000, 50}, {45000, 100},
                 {1'000'000, 3}, {3, 7}, {100, 250}, {1, 5}, {17, 136}, {999, 1000}};
    for (const auto& c : cases)
        for (int o = 0; o < c.out; ++o) {
            const LanczosTaps taps = lanczos3_taps(o, c.in, c.out);
            // The 0.0 makes the running sum a double; an integer 0 would cut off the fraction
            // after each addition.
            const double sum = std::accumulate(taps.weights.begin(), taps.weights.end(), 0.0);
            ASSERT_NEAR(sum, 1.0, 1e-6) << c.in << " to " << c.out << " at " << o;
            ASSERT_GE(taps.first, 0);
            // first plus the count is one past the last input weighed, so it may equal the line's
            // length but not exceed it.
            ASSERT_LE(taps.first + int(taps.weights.size()), c.in);
            ASSERT_LE(int(taps.weights.size()), max_lanczos3_taps(c.in, c.out));
        }
}

// Enlarging, an output away from the edges weighs the six inputs within 3 of its centre, whatever
// the factor: a kernel squeezed by it would weigh fewer and leave the picture blocky.
TEST(LanczosWeights, EnlargingTheKernelKeepsItsOwnWidth)
{
    // Leaving out 20 outputs at each end keeps the kernel clear of the edges even at the largest
    // factor: output 20 of 399 is centred at 20.5 * 100 / 399 - 0.5 = 4.64, more than 3 from input
    // 0.
    for (const int out : {150, 200, 399})
        for (int o = 20; o < out - 20; ++o) {
            // Positions count from sample centres, hence the half added and taken off again.
            // Output 20 of 150 sits at 20.5 * 100 / 150 - 0.5 = 13.17 among the inputs.
            const double centre = (o + 0.5) * 100 / out - 0.5;
            const LanczosTaps taps = lanczos3_taps(o, 100, out);
            // Counts the whole numbers strictly between centre - 3 and centre + 3. For 13.17 that
            // is ceil(16.17) - floor(10.17) - 1 = 17 - 10 - 1 = 6, the inputs 11 to 16.
            const int inside = int(std::ceil(centre + 3) - std::floor(centre - 3)) - 1;
            EXPECT_EQ(int(taps.weights.size()), inside) << "100 to " << out << " at " << o;
            EXPECT_EQ(taps.first, int(std::floor(centre - 3)) + 1) << "100 to " << out << " at " << o;
        }
}

TEST(LanczosWeights, TheTableHoldsEachOutputsOwnTapsOncePerLane)
{
    const LanczosTapTable table(100, 7, 3);
    for (int o = 0; o < 7; ++o) {
        const LanczosTaps taps = lanczos3_taps(o, 100, 7);
        EXPECT_EQ(table.first(o), taps.first);
        // Asserted, not just expected, because the comparison below reads three floats from the
        // table for each tap counted here.
        ASSERT_EQ(table.count(o), int(taps.weights.size()));
        // Weights a, b must be stored as a, a, a, b, b, b with three lanes, while count() still
        // counts taps and not floats.
        std::vector<float> repeated;
        for (float w : taps.weights)
            repeated.insert(repeated.end(), {w, w, w});
        EXPECT_EQ(std::vector<float>(table.weights(o), table.weights(o) + 3 * table.count(o)), repeated);
    }
}

// A row narrowed a stretch at a time, as a row far wider than a screen is, gives the very floats
// and lowest alpha of the whole row at once, for each set of kernels.
TEST(LanczosAcross, AStretchAtATimeGivesTheWholeRowsFloats)
{
    const struct {
        int source_width, channels, target_width;
    } cases[] = {
        {30011, 4, 7},   // more taps per output than a stretch holds
        {5003, 3, 400},  // several outputs in each stretch
        {4000, 2, 1601},
        {977, 1, 1},
    };
    for (const LanczosKernels* kernels : runnable_lanczos_kernels())
        for (const auto& c : cases) {
            std::vector<std::uint8_t> row(std::size_t(c.source_width) * std::size_t(c.channels));
            // A fixed seed gives each kernel set the same row. The state wraps at 32 bits, its top
            // byte becomes the sample, and the 64 set in it keeps samples at 64 or above, so that
            // the 3 written last is the lowest in the row.
            std::uint32_t state = 7;
            for (std::uint8_t& sample : row)
                sample = std::uint8_t((state = state * 1664525u + 1013904223u) >> 24 | 64);
            row.back() = 3;  // the lowest alpha at the row's very end
            LanczosAcross whole(c.source_width, c.channels, c.target_width, *kernels);
            // The trailing 0 is the only difference between the two objects and selects the
            // narrowing by stretches.
            LanczosAcross stretched(c.source_width, c.channels, c.target_width, *kernels, 0);
            std::vector<float> expected(whole.row_floats()), got(stretched.row_floats());
            whole.narrow(row.data(), expected.data());
            stretched.narrow(row.data(), got.data());
            const std::string where = std::string(kernels->name) + " " + std::to_string(c.source_width) + " to " +
                                      std::to_string(c.target_width);
            // Exact equality is meant: float sums depend on the order of additions, so stretches
            // have to add up the same products in the same order as the whole row.
            EXPECT_EQ(got, expected) << where;
            EXPECT_EQ(stretched.lowest_alpha(), whole.lowest_alpha()) << where;
        }
}

TEST_P(LanczosShrinkPath, FlatTonesStayExactWhateverTheShape)
{
    const struct {
        QSize source, target;
    } shapes[] = {
        {{45000, 2}, {100, 1}},  // a factor of 450 across
        {{2, 45000}, {1, 100}},  // and down, through thousands of held rows
        {{9, 1}, {1, 1}},     {{1, 9}, {1, 1}}, {{5, 3}, {5, 3}}, {{640, 480}, {3, 2}},
    };
    // Colours are multiplied by alpha and rounded: 200 at alpha 128 gives 200 * 128 / 255 = 100.4,
    // stored as 100. One grey sample fills B, G and R, three colour samples come out in reverse
    // order, and alpha 0 leaves no colour at all.
    const struct {
        int channels;
        Samples sample;
        std::array<int, 4> expected;  // B, G, R, A premultiplied
    } tones[] = {
        {1, {77}, {77, 77, 77, 255}},
        {2, {200, 128}, {100, 100, 100, 128}},
        {3, {200, 10, 90}, {90, 10, 200, 255}},
        {4, {255, 255, 255, 255}, {255, 255, 255, 255}},
        {4, {200, 10, 90, 128}, {45, 5, 100, 128}},
        {4, {9, 9, 9, 0}, {0, 0, 0, 0}},
    };
    for (const auto& shape : shapes)
        for (const auto& tone : tones) {
            const QImage image =
                shrunk(shape.source, tone.channels, shape.target, [&](int, int) { return tone.sample; });
            // The loops below run over the image's own size, so an empty image would pass them
            // without a single check if its size were not asserted first.
            ASSERT_EQ(image.size(), shape.target);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    ASSERT_EQ(stored(image, x, y), tone.expected)
                        << shape.source.width() << "x" << shape.source.height() << ", " << tone.channels << " channels";
        }
}

TEST_P(LanczosShrinkPath, AlphaDecidesTheFormat)
{
    // Only the pixel at 5,6 gets the listed alpha, and the other 63 are opaque, so a single 254
    // must be enough to keep the alpha format. Three channels carry no alpha sample, and their
    // listed 255 goes unused.
    const struct {
        int channels;
        std::uint8_t alpha;
        QImage::Format expected;
    } cases[] = {
        {3, 255, QImage::Format_RGB32},
        {4, 255, QImage::Format_RGB32},
        {4, 254, QImage::Format_ARGB32_Premultiplied},
        {2, 0, QImage::Format_ARGB32_Premultiplied},
    };
    for (const auto& c : cases) {
        const QImage image = shrunk({8, 8}, c.channels, {3, 3}, [&](int x, int y) {
            Samples s(std::size_t(c.channels), 40);
            if (c.channels % 2 == 0)
                s.back() = x == 5 && y == 6 ? c.alpha : 255;
            return s;
        });
        EXPECT_EQ(image.format(), c.expected) << c.channels << " channels, alpha " << int(c.alpha);
    }
}

namespace {

// Premultiplied B, G, R, A of one pixel's samples.
std::array<double, 4> premultiplied_bgra(const Samples& samples)
{
    // An even number of samples means that the last one is alpha; an odd number means an opaque
    // pixel.
    const double alpha = samples.size() % 2 == 0 ? samples.back() : 255.0;
    // With one or two samples the first is grey and stands for all three colours. Nothing is
    // rounded here, so the reference rounds just once, after its resize.
    const auto level = [&](std::size_t channel) { return (samples.size() < 3 ? samples[0] : samples[channel]) * alpha / 255.0; };
    return {level(2), level(1), level(0), alpha};
}

// Every output sample against the independent computation, rounded, with no colour above its alpha.
void expect_within_one_level_of_a_plain_lanczos3(const QImage& image, QSize source, const SampleFn& pixel)
{
    // Pixels are pushed row by row, from left to right.
    FloatPicture picture{source.width(), source.height(), {}};
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            picture.pixels.push_back(premultiplied_bgra(pixel(x, y)));
    const FloatPicture expected = lanczos3_resized(picture, image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The negative lobes of the kernel can carry a sum below 0 or above 255 next to a hard
            // edge, so the reference is clamped to what a byte can hold.
            const auto level = [&](std::size_t ch) { return std::clamp(std::round(expected.at(x, y)[ch]), 0.0, 255.0); };
            for (std::size_t ch = 0; ch < 4; ++ch)
                ASSERT_LE(std::abs(stored(image, x, y)[ch] - std::min(level(ch), level(3))), 1.0)
                    << "at " << x << "," << y << " channel " << ch;
        }
}

Samples varied_rgb(int x, int y)
{
    // The first two samples wrap at 256 and so jump from high to low, while the third is a
    // checkerboard of 0 and 230 in tiles 9 wide and 5 high: 230 at 9,0 but 0 at 9,5. Such edges
    // make the kernel overshoot.
    return Samples{std::uint8_t(x * 7 + y * 3), std::uint8_t((x * x + 3 * y * y) % 256), std::uint8_t((x / 9 + y / 5) % 2 * 230)};
}

}  // namespace

// Opaque, so that every output sample can be held to the independent computation, not just their mean.
TEST_P(LanczosShrinkPath, EveryPixelIsWithinOneLevelOfAPlainLanczos3)
{
    const struct {
        QSize source, target;
    } cases[] = {{{37, 300}, {5, 40}}, {{300, 37}, {41, 5}}, {{64, 64}, {63, 17}}, {{97, 89}, {1, 1}}, {{50, 40}, {7, 40}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.source.width()) + "x" + std::to_string(c.source.height()));
        // An ASSERT that fails in the helper returns from the helper alone, so the remaining
        // shapes still run, and the trace tells which shape it was.
        expect_within_one_level_of_a_plain_lanczos3(shrunk(c.source, 3, c.target, varied_rgb), c.source, varied_rgb);
    }
}

// Each layout of samples reaches the pixels in its own way; alpha runs through every level, and
// the widths leave odd pixels over after each stretch of vector lanes.
TEST_P(LanczosShrinkPath, EveryLayoutOfSamplesIsWithinOneLevelOfAPlainPremultipliedLanczos3)
{
    const struct {
        int channels;
        QSize source, target;
    } cases[] = {
        {1, {129, 31}, {9, 7}},   {2, {37, 300}, {5, 40}}, {2, {131, 20}, {3, 20}},  {3, {67, 13}, {11, 13}},
        {4, {129, 31}, {9, 7}},   {4, {300, 37}, {41, 5}}, {4, {64, 64}, {63, 17}},  {4, {3, 2}, {3, 2}},
    };
    for (const auto& c : cases) {
        const SampleFn pixel = [&](int x, int y) {
            Samples samples = varied_rgb(x, y);
            // Grey layouts keep the first varied sample only, colour layouts all three; alpha,
            // where there is one, must be appended last.
            samples.resize(c.channels < 3 ? 1 : 3);
            // The remainder runs up to 299 and is capped at 255, so a good share of pixels is
            // fully opaque: x = 1 gives 37 in the top row, and x = 7 gives 259, stored as 255.
            if (c.channels % 2 == 0)
                samples.push_back(std::uint8_t(std::min(255, (x * 37 + y * 11) % 300)));
            return samples;
        };
        SCOPED_TRACE(std::to_string(c.channels) + " channels, " + std::to_string(c.source.width()) + "x"
                     + std::to_string(c.source.height()));
        expect_within_one_level_of_a_plain_lanczos3(shrunk(c.source, c.channels, c.target, pixel), c.source, pixel);
    }
}

// GoogleTest wants unique names of letters, digits and underscores here, so a kernel set's name
// has to keep to those; the set "plain" yields plain_one_thread and plain_two_threads.
INSTANTIATE_TEST_SUITE_P(Each, LanczosShrinkPath, testing::ValuesIn(every_path()), [](const auto& info) {
    return std::string(info.param.kernels->name) + (info.param.two_threads ? "_two_threads" : "_one_thread");
});
