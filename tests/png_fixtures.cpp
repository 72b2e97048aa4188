/*
 * Builds RGBA pictures from a function called per pixel, saves pictures as PNG, and brings Qt
 * images into one pixel format so that they can be compared.
 */
#include "tests/png_fixtures.h"

#include <vector>

using vips::VImage;

VImage rgba_picture(int width, int height, const PixelPattern& pattern)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (std::uint8_t sample : pattern(x, y))
                bytes.push_back(sample);
    // new_from_memory() only refers to `bytes`, which is gone when this function returns;
    // copy_memory() gives the result pixels of its own.
    return VImage::new_from_memory(bytes.data(), bytes.size(), width, height, 4, VIPS_FORMAT_UCHAR)
        .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
        .copy_memory();
}

void save_png(const VImage& picture, const std::filesystem::path& file, vips::VOption* options)
{
    // libvips takes over `options` and frees it, so a caller must not use it again.
    picture.pngsave(file.c_str(), options);
}

QImage premultiplied_pixels(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32_Premultiplied); }
