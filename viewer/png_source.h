#pragma once

#include <vips/vips8>

#include <cstdint>
#include <filesystem>
#include <functional>

// Reading a PNG's pixels as rows of 8-bit samples: 1 to 4 bands (grey, grey + alpha, RGB, RGBA),
// straight alpha.

// Reads the header only; pixels stream later, top to bottom, already brought to 8 bits.
// Throws vips::VError, or std::runtime_error for a picture too large to be a page.
vips::VImage open_png(const std::filesystem::path& file);

// Bytes of all the picture's rows held in memory.
std::uint64_t decoded_bytes(const vips::VImage& picture);

// Decodes the picture a strip at a time and hands over each row in order. Throws vips::VError when
// the file turns out broken part way.
void for_each_row(const vips::VImage& picture, const std::function<void(const std::uint8_t* samples)>& take_row);
