#pragma once

#include "viewer/pictures/png_pixel_format.h"

#include <cstdint>

// One unfiltered row of `width` pixels as the file holds them, brought to 8-bit samples of
// `format.bands` bands: sub-byte grey scaled to the full range, 16-bit samples rounded to 8 bits,
// palette indexes looked up, a colour key turned into alpha 0 (others 255). Returns `samples`
// itself when the row already is that (format.rows_are_samples()), else fills `out`
// (width * bands bytes) and returns it.
const std::uint8_t* samples_of_row(const PngPixelFormat& format, const std::uint8_t* samples, std::uint32_t width,
                                   std::uint8_t* out);

// A 16-bit sample brought to 8 bits, rounded to the nearest level.
inline std::uint8_t to_8bit(std::uint16_t sample) { return std::uint8_t((std::uint32_t(sample) + 128) / 257); }
