#pragma once

#include "viewer/pictures/arch/sample_rounding.h"
#include "viewer/pictures/png/png_pixel_format.h"

#include <array>
#include <cstdint>
#include <vector>

// Brings unfiltered rows, as the file holds them, to 8-bit samples of `format.channels` channels:
// sub-byte grey scaled to the full range, 16-bit samples rounded to 8 bits, palette indexes looked
// up, a colour key turned into alpha 0 (others 255). The way for the format is chosen once, so
// that no pixel pays for a test of its depth or kind.
class PngRowSamples {
public:
    explicit PngRowSamples(const PngPixelFormat& format);

    // One row of `width` pixels: `samples` itself when it already is 8-bit samples
    // (format.rows_are_samples()), else `out` (width * channels bytes) once filled.
    const std::uint8_t* of(const std::uint8_t* samples, std::uint32_t width, std::uint8_t* out) const;

    using Convert = void (*)(const PngRowSamples& self, const std::uint8_t* row, std::uint32_t width, std::uint8_t* out);

private:
    Convert convert_ = nullptr;
    int file_channels_;
    // For indexes and grey levels of 8 bits or fewer: the pixels each byte value of a row packs,
    // `entry_bytes_` apart.
    std::vector<std::uint8_t> table_;
    std::size_t entry_bytes_ = 0;
    std::array<std::uint16_t, 3> key_{};  // the colour key, if any

    friend struct PngRowKinds;
};
