#pragma once

// How a PNG's samples are laid out in its rows, and what they become: 8-bit samples with 1 to 4
// channels, straight alpha. Channels: grey 1; grey + alpha, or grey with a tRNS colour key, 2;
// RGB 3; RGB with a colour key, RGBA, or a palette with tRNS, 4; a palette without tRNS 3.

#include "viewer/pictures/png/picture_failure.h"
#include "viewer/pictures/png/png_chunks.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

struct PngPixelFormat {
    static constexpr std::array<std::array<std::uint8_t, 4>, 256> opaque_black()
    {
        std::array<std::array<std::uint8_t, 4>, 256> entries{};
        for (auto& entry : entries)
            entry[3] = 255;
        return entries;
    }

    int bit_depth = 8;
    int colour_type = 0;
    int file_channels = 1;   // samples per pixel in the file (1 for a palette index)
    int filter_bytes = 1;    // bytes of a whole pixel, at least one: the filters' left neighbour
    int channels = 1;        // samples per pixel handed over
    std::optional<std::array<std::uint16_t, 3>> colour_key;  // tRNS on grey (first entry) or RGB
    // RGBA; entries past PLTE are opaque black, entries past tRNS opaque.
    std::array<std::array<std::uint8_t, 4>, 256> palette = opaque_black();
    int palette_size = 0;

    // Bytes of one filtered row of `width` pixels, without its filter-type byte.
    std::size_t row_bytes(std::uint32_t width) const;
    bool is_palette() const { return colour_type == 3; }
    // Rows that reach the caller as the file holds them once unfiltered.
    bool rows_are_samples() const { return bit_depth == 8 && !colour_key && !is_palette(); }
};

struct PngPixelFormatResult {
    PngPixelFormat format;
    PictureFailure failure;  // none when the header makes sense
};

// The format IHDR announces, or why it cannot be decoded.
PngPixelFormatResult pixel_format_of(const PngHeader& header);

// Adds PLTE's colours; none, or why the palette is unusable.
PictureFailure add_palette(PngPixelFormat& format, const std::uint8_t* plte, std::size_t length);
// Adds tRNS: alphas of palette entries, or a colour key; none, or why it is unusable.
PictureFailure add_transparency(PngPixelFormat& format, const std::uint8_t* trns, std::size_t length);
