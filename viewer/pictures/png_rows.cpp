/*
 * Converts one unfiltered row to 8-bit samples, locating each sample from the bit depth as it
 * goes. Rows already in that form are returned as they are, leaving the output buffer untouched.
 * Palette rows copy a whole entry per pixel, while grey and RGB rows scale channel by channel and
 * append an alpha byte when there is a colour key.
 */
#include "viewer/pictures/png_rows.h"

#include <cstring>

namespace {

// The x-th sample of a row packed `depth` bits each, most significant bits first.
unsigned packed_sample(const std::uint8_t* row, std::uint32_t x, int depth)
{
    const std::size_t bit = std::size_t(x) * std::size_t(depth);
    // At depth 2, sample 5 starts at bit 10, which is bit 2 of byte 1, so the shift is 4 and the
    // mask 3.
    return (row[bit / 8] >> (8 - depth - int(bit % 8))) & ((1u << depth) - 1);
}

unsigned sample_at(const std::uint8_t* row, std::size_t index, int depth)
{
    if (depth == 16)
        return unsigned(row[2 * index]) << 8 | row[2 * index + 1];
    if (depth == 8)
        return row[index];
    return packed_sample(row, std::uint32_t(index), depth);
}

std::uint8_t to_8bit_level(unsigned sample, int depth)
{
    if (depth == 16)
        return to_8bit(std::uint16_t(sample));
    // The division is exact at 1, 2, 4 and 8 bits, so the highest level reaches 255: at depth 2
    // the factor is 85 and sample 2 becomes 170.
    return std::uint8_t(sample * (255u / ((1u << depth) - 1)));
}

void palette_row(const PngPixelFormat& format, const std::uint8_t* row, std::uint32_t width, std::uint8_t* out)
{
    const auto bands = std::size_t(format.bands);
    for (std::uint32_t x = 0; x < width; ++x)
        std::memcpy(out + x * bands, format.palette[sample_at(row, x, format.bit_depth)].data(), bands);
}

// Grey or RGB, with or without their own alpha or a colour key.
void direct_row(const PngPixelFormat& format, const std::uint8_t* row, std::uint32_t width, std::uint8_t* out)
{
    const auto channels = std::size_t(format.channels);
    for (std::uint32_t x = 0; x < width; ++x) {
        bool keyed = bool(format.colour_key);
        for (std::size_t c = 0; c < channels; ++c) {
            const unsigned sample = sample_at(row, x * channels + c, format.bit_depth);
            // Compared at the file's own depth, before scaling, because different 16-bit samples
            // can round to the same 8-bit value.
            keyed = keyed && sample == (*format.colour_key)[c];
            *out++ = to_8bit_level(sample, format.bit_depth);
        }
        if (format.colour_key)
            *out++ = keyed ? 0 : 255;
    }
}

}  // namespace

const std::uint8_t* samples_of_row(const PngPixelFormat& format, const std::uint8_t* samples, std::uint32_t width,
                                   std::uint8_t* out)
{
    if (format.rows_are_samples())
        return samples;
    if (format.is_palette())
        palette_row(format, samples, width, out);
    else
        direct_row(format, samples, width, out);
    return out;
}
