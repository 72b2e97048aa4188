#pragma once

#include <QImage>
#include <QPoint>

#include <map>
#include <span>
#include <string_view>

// A picture written as rows of characters, one pixel each; '.' stays transparent.
struct PixelMap {
    std::span<const std::string_view> rows;
    const std::map<char, QRgb>& palette;
};

void paint_pixel_map(QImage& image, QPoint top_left, const PixelMap& map, bool mirrored = false);

// Block letters from a tiny hand-made 5 × 7 font, each pixel a scale × scale square.
void paint_pixel_text(QImage& image, QPoint top_left, std::string_view text, int scale, QRgb top, QRgb bottom);
int pixel_text_width(std::string_view text, int scale);
inline constexpr int PIXEL_GLYPH_H = 7;
