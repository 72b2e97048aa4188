#pragma once

#include <QByteArray>
#include <QImage>
#include <vips/vips8>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>

// Small pictures built pixel by pixel, written as PNG by the tests themselves.

using Rgba = std::array<std::uint8_t, 4>;
using PixelPattern = std::function<Rgba(int x, int y)>;

// A 4-band 8-bit picture, straight (not premultiplied) alpha.
vips::VImage rgba_picture(int width, int height, const PixelPattern& pattern);

void save_png(const vips::VImage& picture, const std::filesystem::path& file, vips::VOption* options = nullptr);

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
