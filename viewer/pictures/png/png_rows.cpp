#include "viewer/pictures/png/png_rows.h"

#include "viewer/pictures/arch/simd_sets.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr std::size_t stride_of(std::size_t bytes) { return std::bit_ceil(bytes); }

std::uint16_t sample16(const std::uint8_t* p) { return std::uint16_t(p[0] << 8 | p[1]); }

}  // namespace

struct PngRowKinds {
    // Indexes or grey levels of `Depth` bits: each byte of the row looked up whole, as the pixels
    // it packs. A table entry is stored as wide as a power of two, which a store may write at once
    // while the next entry's store writes over what it spills.
    template <int Depth, int Channels>
    static void looked_up(const PngRowSamples& self, const std::uint8_t* row, std::uint32_t width, std::uint8_t* out)
    {
        constexpr std::size_t per_byte = 8 / Depth, bytes = per_byte * Channels, stride = stride_of(bytes);
        const std::size_t total = std::size_t(width) * Channels, whole = width / per_byte;
        const std::size_t wide = total >= stride ? std::min(whole, (total - stride) / bytes + 1) : 0;
        const std::uint8_t* table = self.table_.data();
        std::size_t i = 0;
        for (; i < wide; ++i)
            std::memcpy(out + i * bytes, table + row[i] * stride, stride);
        for (; i < whole; ++i)
            std::memcpy(out + i * bytes, table + row[i] * stride, bytes);
        if (const std::size_t rest = (width % per_byte) * Channels)
            std::memcpy(out + whole * bytes, table + row[whole] * stride, rest);
    }

    // 16-bit samples without a key, whatever their channels.
    static void rounded(const PngRowSamples& self, const std::uint8_t* row, std::uint32_t width, std::uint8_t* out)
    {
        simd_set().round_16bit(row, std::size_t(width) * std::size_t(self.file_channels_), out);
    }

    // 8-bit grey with a colour key: the chosen set's loop makes the pairs sixteen at a time,
    // where a table would cost a load and a store a pixel.
    static void keyed_grey(const PngRowSamples& self, const std::uint8_t* row, std::uint32_t width, std::uint8_t* out)
    {
        simd_set().key_grey(row, width, self.key_[0], out);
    }

    // 8-bit RGB with a colour key: a pixel's three samples compared with it at once, as one number.
    // A key sample over 255 matches no pixel, and so neither does a key over 24 bits.
    static void keyed_rgb(const PngRowSamples& self, const std::uint8_t* row, std::uint32_t width, std::uint8_t* out)
    {
        const auto& samples = self.key_;
        const bool possible = std::all_of(samples.begin(), samples.end(), [](std::uint16_t s) { return s <= 255; });
        const std::uint32_t key = possible ? samples[0] | samples[1] << 8 | std::uint32_t(samples[2]) << 16 : ~0u;
        for (std::uint32_t x = 0; x < width; ++x, row += 3, out += 4) {
            const std::uint32_t rgb = row[0] | row[1] << 8 | std::uint32_t(row[2]) << 16;
            out[0] = row[0];
            out[1] = row[1];
            out[2] = row[2];
            out[3] = std::uint8_t(rgb == key ? 0 : 255);
        }
    }

    // 16-bit grey or RGB with a colour key, which becomes an alpha of 0 where every sample
    // matches it.
    template <int Channels>
    static void keyed_16bit(const PngRowSamples& self, const std::uint8_t* row, std::uint32_t width, std::uint8_t* out)
    {
        for (std::uint32_t x = 0; x < width; ++x, row += 2 * Channels, out += Channels + 1) {
            bool matches = true;
            for (int c = 0; c < Channels; ++c) {
                const std::uint16_t sample = sample16(row + 2 * c);
                matches &= sample == self.key_[std::size_t(c)];
                out[c] = to_8bit(sample);
            }
            out[Channels] = std::uint8_t(matches ? 0 : 255);
        }
    }

    template <int Depth>
    static PngRowSamples::Convert looked_up_of(int channels)
    {
        switch (channels) {
        case 1: return looked_up<Depth, 1>;
        case 2: return looked_up<Depth, 2>;
        case 3: return looked_up<Depth, 3>;
        default: return looked_up<Depth, 4>;
        }
    }

    static PngRowSamples::Convert looked_up_of(int depth, int channels)
    {
        switch (depth) {
        case 1: return looked_up_of<1>(channels);
        case 2: return looked_up_of<2>(channels);
        case 4: return looked_up_of<4>(channels);
        default: return looked_up_of<8>(channels);
        }
    }

    static PngRowSamples::Convert sixteen_bit_of(int file_channels, bool keyed_)
    {
        if (keyed_)
            return file_channels == 1 ? keyed_16bit<1> : keyed_16bit<3>;
        return rounded;
    }

    // The pixels of each byte value, for looked_up().
    static void fill_table(PngRowSamples& self, const PngPixelFormat& format)
    {
        const int depth = format.bit_depth, per_byte = 8 / depth, channels = format.channels;
        const unsigned mask = (1u << depth) - 1;
        self.entry_bytes_ = stride_of(std::size_t(per_byte * channels));
        self.table_.assign(256 * self.entry_bytes_, 0);
        for (unsigned byte = 0; byte < 256; ++byte)
            for (int p = 0; p < per_byte; ++p) {
                const unsigned index = byte >> (8 - depth * (p + 1)) & mask;
                std::uint8_t* to = self.table_.data() + byte * self.entry_bytes_ + std::size_t(p * channels);
                if (format.is_palette()) {
                    std::memcpy(to, format.palette[index].data(), std::size_t(channels));
                    continue;
                }
                to[0] = std::uint8_t(index * (255 / mask));
                if (format.colour_key)
                    to[1] = std::uint8_t(index == (*format.colour_key)[0] ? 0 : 255);
            }
    }
};

PngRowSamples::PngRowSamples(const PngPixelFormat& format) : file_channels_(format.file_channels)
{
    if (format.rows_are_samples())
        return;
    if (format.colour_key)
        key_ = *format.colour_key;
    if (format.colour_type == 0 && format.bit_depth == 8 && format.colour_key) {
        convert_ = PngRowKinds::keyed_grey;
    } else if (format.is_palette() || (format.colour_type == 0 && format.bit_depth <= 8)) {
        PngRowKinds::fill_table(*this, format);
        convert_ = PngRowKinds::looked_up_of(format.bit_depth, format.channels);
    } else if (format.bit_depth == 8) {
        convert_ = PngRowKinds::keyed_rgb;  // the only 8-bit kind left that is not already samples
    } else {
        convert_ = PngRowKinds::sixteen_bit_of(format.file_channels, bool(format.colour_key));
    }
}

const std::uint8_t* PngRowSamples::of(const std::uint8_t* samples, std::uint32_t width, std::uint8_t* out) const
{
    if (!convert_)
        return samples;
    convert_(*this, samples, width, out);
    return out;
}
