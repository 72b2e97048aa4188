#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

// PNG files written by libspng's encoder, for fixtures of every kind the decoder reads.

// What IHDR and the chunks before the pixels say.
struct PngFormat {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int colour_type = 6;
    int bit_depth = 8;
    bool interlaced = false;
    std::vector<std::array<std::uint8_t, 3>> palette;  // PLTE, for colour type 3
    std::optional<std::vector<std::uint8_t>> palette_alphas;  // tRNS of a palette picture
    std::optional<std::array<std::uint16_t, 3>> colour_key;   // tRNS of grey (first entry) or RGB
};

struct PngEncoding {
    int compression_level = 6;
    bool adaptive_filters = true;  // libspng's choice per row among all five filters; else none
};

// Fills one row as PNG holds it: samples packed most significant bits first, 16-bit big-endian.
using PngRowWriter = std::function<void(std::uint32_t y, std::uint8_t* row)>;

// Rows are asked for one at a time, so a giant picture is never held whole (unless interlaced).
void write_png(const std::filesystem::path& file, const PngFormat& format, const PngRowWriter& row,
               PngEncoding encoding = {});
QByteArray encode_png(const PngFormat& format, const PngRowWriter& row, PngEncoding encoding = {});

// Samples per pixel of a colour type (1 for a palette index).
int png_channels(int colour_type);
// Bytes of one row of `format`.
std::size_t png_row_bytes(const PngFormat& format);
