/*
 * Works out from the header how samples lie in a row and how many channels come out, then adjusts
 * that for PLTE and tRNS. pixel_format_of() comes first and refuses a header that makes no sense.
 * On a palette picture add_palette() must run before add_transparency(), which uses the palette's
 * size as its limit.
 */
#include "viewer/pictures/png/png_pixel_format.h"

#include <algorithm>
#include <string>

namespace {

using Kind = PictureFailure::Kind;

constexpr std::uint32_t MAX_SIDE = 0x7fffffffu;

int channels_of(int colour_type)
{
    switch (colour_type) {
    case 0: return 1;
    case 2: return 3;
    case 3: return 1;
    case 4: return 2;
    case 6: return 4;
    // 0 marks an unknown type, which header_fault() refuses before it looks at the depth.
    default: return 0;
    }
}

bool depth_allowed(int colour_type, int bit_depth)
{
    switch (colour_type) {
    case 0: return bit_depth == 1 || bit_depth == 2 || bit_depth == 4 || bit_depth == 8 || bit_depth == 16;
    case 3: return bit_depth == 1 || bit_depth == 2 || bit_depth == 4 || bit_depth == 8;
    default: return bit_depth == 8 || bit_depth == 16;
    }
}

std::string header_fault(const PngHeader& header)
{
    if (header.width == 0 || header.height == 0 || header.width > MAX_SIDE || header.height > MAX_SIDE)
        return "a picture of " + std::to_string(header.width) + " × " + std::to_string(header.height) + " pixels";
    if (channels_of(header.colour_type) == 0)
        return "unknown colour type " + std::to_string(header.colour_type);
    if (!depth_allowed(header.colour_type, header.bit_depth))
        return "bit depth " + std::to_string(header.bit_depth) + " with colour type " + std::to_string(header.colour_type);
    if (header.compression_method != 0 || header.filter_method != 0 || header.interlace_method > 1)
        return "unknown compression, filter or interlace method";
    return {};
}

int channels_without_transparency(int colour_type) { return colour_type == 3 ? 3 : channels_of(colour_type); }

std::uint16_t big_endian16(const std::uint8_t* bytes) { return std::uint16_t(bytes[0] << 8 | bytes[1]); }

}  // namespace

std::size_t PngPixelFormat::row_bytes(std::uint32_t width) const
{
    // Rounded up, as each row starts on a whole byte: 10 pixels of 1 bit take (10 + 7) / 8 = 2
    // bytes.
    return (std::size_t(width) * std::size_t(file_channels * bit_depth) + 7) / 8;
}

PngPixelFormatResult pixel_format_of(const PngHeader& header)
{
    if (std::string fault = header_fault(header); !fault.empty())
        return {{}, {Kind::bad_header, fault}};
    PngPixelFormat format;
    format.bit_depth = header.bit_depth;
    format.colour_type = header.colour_type;
    format.file_channels = channels_of(header.colour_type);
    // 16-bit RGB gives 3 * 16 / 8 = 6; 1-bit grey gives 1 / 8 = 0, raised to 1 so that the filters
    // look one byte back.
    format.filter_bytes = std::max(1, format.file_channels * format.bit_depth / 8);
    format.channels = channels_without_transparency(header.colour_type);
    return {format, {}};
}

PictureFailure add_palette(PngPixelFormat& format, const std::uint8_t* plte, std::size_t length)
{
    if (length == 0 || length % 3 != 0 || length / 3 > 256)
        return {Kind::bad_palette, "it holds " + std::to_string(length) + " bytes"};
    format.palette_size = int(length / 3);
    // A depth of 2 can index 1 << 2 = 4 colours, so a PLTE of 5 is refused. Other colour types may
    // carry up to 256 whatever their depth.
    if (format.is_palette() && format.palette_size > 1 << format.bit_depth)
        return {Kind::bad_palette, "it holds more colours than the bit depth can index"};
    for (int i = 0; i < format.palette_size; ++i)
        format.palette[std::size_t(i)] = {plte[3 * i], plte[3 * i + 1], plte[3 * i + 2], 255};
    return {};
}

PictureFailure add_transparency(PngPixelFormat& format, const std::uint8_t* trns, std::size_t length)
{
    if (format.is_palette()) {
        // Fewer alphas than colours are fine: the remaining entries keep the 255 that
        // add_palette() gave them.
        if (length == 0 || length > std::size_t(format.palette_size))
            return {Kind::bad_transparency, "it holds more alphas than PLTE has colours"};
        for (std::size_t i = 0; i < length; ++i)
            format.palette[i][3] = trns[i];
        format.channels = 4;
        return {};
    }
    const std::size_t samples = format.colour_type == 0 ? 1 : 3;
    // Grey needs 2 bytes and RGB 6. Types 4 and 6 already have an alpha channel and are refused
    // whatever the length.
    if ((format.colour_type != 0 && format.colour_type != 2) || length != 2 * samples)
        return {Kind::bad_transparency, "it does not fit colour type " + std::to_string(format.colour_type)};
    std::array<std::uint16_t, 3> key{};
    for (std::size_t i = 0; i < samples; ++i)
        key[i] = big_endian16(trns + 2 * i);
    format.colour_key = key;
    // The key becomes an alpha channel: grey goes from 1 to 2, RGB from 3 to 4. A second call
    // would add another, which take_small_chunk() prevents by refusing a repeated tRNS.
    format.channels += 1;
    return {};
}
