#pragma once

#include "tests/support/png_writer.h"

#include <QByteArray>
#include <QImage>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>

// Small pictures built pixel by pixel, written as PNG by the tests themselves.

using Rgba = std::array<std::uint8_t, 4>;
using PixelPattern = std::function<Rgba(int x, int y)>;

// A picture to write: its format and the samples of each pixel, channel by channel, at its bit depth.
using SamplePattern = std::function<std::uint16_t(std::uint32_t x, std::uint32_t y, int channel)>;
struct PngPicture {
    PngFormat format;
    SamplePattern samples;
};

// 8-bit pictures of colour type 6 (RGBA, straight alpha), 2 (RGB: the pattern's alpha is left
// out) and 0 (grey: its red).
PngPicture rgba_picture(int width, int height, const PixelPattern& pattern);
PngPicture rgb_picture(int width, int height, const PixelPattern& pattern);
PngPicture grey_picture(int width, int height, const PixelPattern& pattern);

void save_png(const PngPicture& picture, const std::filesystem::path& file, PngEncoding encoding = {});
QByteArray png_bytes(const PngPicture& picture, PngEncoding encoding = {});

// The displayed pixels as premultiplied ARGB32, whatever format the pixmap chose.
QImage premultiplied_pixels(const QImage& image);

// Hand-made PNG bytes, for files no encoder would write.

// One chunk: length, type, data and CRC.
QByteArray png_chunk(const char* type, const QByteArray& data);

// The signature and an IHDR for the given picture (colour type 6 is RGBA), nothing after it.
QByteArray png_head(std::uint32_t width, std::uint32_t height, int bit_depth, int colour_type, bool interlaced);

// A PNG whose header promises a picture its single, tiny IDAT cannot hold: enough for everything
// that happens before decoding.
QByteArray header_only_png(std::uint32_t width, std::uint32_t height, int bit_depth, int colour_type, bool interlaced);

// `png`'s bytes with `chunks` placed right after its IHDR.
QByteArray with_chunks_after_header(const QByteArray& png, const QByteArray& chunks);

// `png` with its pixel data in IDAT chunks of `piece` bytes, an empty one after every `empty_every`
// of them when that is not 0.
QByteArray with_idat_in_pieces(const QByteArray& png, int piece, int empty_every = 0);
