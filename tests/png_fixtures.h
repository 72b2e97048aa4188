#pragma once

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
