#pragma once

#include "app/platform/regular_file.h"

#include <vips/vips8>

#include <cstdint>
#include <filesystem>
#include <functional>

// Reading a PNG's pixels as rows of 8-bit samples: 1 to 4 bands (grey, grey + alpha, RGB, RGBA),
// straight alpha.

// Opens a page's file without ever blocking. Throws std::runtime_error with the reason when it
// cannot be opened or is not a regular file (a FIFO, a device, a folder).
RegularFile open_png_file(const std::filesystem::path& file);

// Reads the header only; pixels stream later, top to bottom. Only the chunks that make the pixels
// reach the decoder. Throws vips::VError, or std::runtime_error for a damaged chunk structure or a
// picture that would cost more to decode than a page may.
vips::VImage open_png(RegularFile file);
vips::VImage open_png(const std::filesystem::path& file);

// Bytes of all the picture's rows once brought to 8 bits.
std::uint64_t decoded_bytes(const vips::VImage& picture);

// Decodes the picture a strip at a time and hands over each row in order, in 8-bit samples. Throws
// vips::VError when the file turns out broken part way.
void for_each_row(const vips::VImage& picture, const std::function<void(const std::uint8_t* samples)>& take_row);

// A 16-bit sample brought to 8 bits, rounded to the nearest level.
inline std::uint8_t to_8bit(std::uint16_t sample) { return std::uint8_t((std::uint32_t(sample) + 128) / 257); }
