/*
 * Resizes a picture one axis at a time with a single routine for lines: the rows are resized, the
 * picture is transposed, and the same is done again for the height. Values stay doubles and are
 * not clamped, so they can overshoot near sharp edges.
 */
#include "tests/support/lanczos_reference.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using Sample = std::array<double, 4>;

double lanczos3(double t)
{
    t = std::abs(t);
    // At 0 the formula below would divide 0 by 0; its limit there is 1.
    if (t < 1e-9)
        return 1.0;
    if (t >= 3.0)
        return 0.0;
    const double pt = std::numbers::pi * t;
    return 3.0 * std::sin(pt) * std::sin(pt / 3.0) / (pt * pt);
}

std::vector<Sample> resized_line(const std::vector<Sample>& line, int out_length)
{
    const int in_length = int(line.size());
    const double factor = double(in_length) / out_length;
    const double width = std::max(1.0, factor);
    std::vector<Sample> out(out_length);
    for (int o = 0; o < out_length; ++o) {
        // Samples sit at the middle of their pixels. From 4 to 2 the factor is 2, so output 0 is
        // centred at 0.5, between inputs 0 and 1, and weighs the inputs from -5 to 6.
        const double centre = (o + 0.5) * factor - 0.5;
        Sample sum{};
        double weight_sum = 0.0;
        for (int i = int(std::ceil(centre - 3 * width)); i <= int(std::floor(centre + 3 * width)); ++i) {
            const double weight = lanczos3((i - centre) / width);
            const Sample& s = line[std::clamp(i, 0, in_length - 1)];
            for (int c = 0; c < 4; ++c)
                sum[c] += weight * s[c];
            weight_sum += weight;
        }
        // The weights do not add up to a fixed sum, so dividing by it is what keeps a plain colour
        // unchanged.
        for (int c = 0; c < 4; ++c)
            out[o][c] = sum[c] / weight_sum;
    }
    return out;
}

FloatPicture resized_rows(const FloatPicture& picture, int width)
{
    FloatPicture out{width, picture.height, {}};
    for (int y = 0; y < picture.height; ++y) {
        const auto row_begin = picture.pixels.begin() + std::ptrdiff_t(y) * picture.width;
        const auto row = resized_line(std::vector<Sample>(row_begin, row_begin + picture.width), width);
        out.pixels.insert(out.pixels.end(), row.begin(), row.end());
    }
    return out;
}

FloatPicture transposed(const FloatPicture& picture)
{
    // The pixels are allocated first because they are not written in row order.
    FloatPicture out{picture.height, picture.width, std::vector<Sample>(picture.pixels.size())};
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            out.at(y, x) = picture.at(x, y);
    return out;
}

}  // namespace

FloatPicture lanczos3_resized(const FloatPicture& picture, int width, int height)
{
    // Read from the inside out; the second transposition restores rows and columns.
    return transposed(resized_rows(transposed(resized_rows(picture, width)), height));
}
