/*
 * Paints character-row pictures and block-letter text straight into a QImage, pixel by pixel. Both
 * painters skip pixels outside the image, so art may hang over an edge. Text is looked up letter
 * by letter in FONT, shaded row by row with blend and enlarged by fill_block; pixel_text_width
 * uses the same letter spacing, so change the two together.
 */
#include "tools/pixel_art.h"

#include <array>

namespace {

constexpr int GLYPH_W = 5;

// Each row must hold GLYPH_W characters, as paint_pixel_text indexes them without checking the
// length.
struct Glyph {
    char letter;
    std::array<std::string_view, PIXEL_GLYPH_H> rows;
};

// Only the letters that the title needs.
constexpr Glyph FONT[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'N', {"#...#", "##..#", "##..#", "#.#.#", "#..##", "#..##", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
};

const Glyph* find_glyph(char letter)
{
    for (const Glyph& g : FONT)
        if (g.letter == letter)
            return &g;
    return nullptr;
}

// Step 0 gives a and step == steps gives b; steps must not be zero. Integer division drops
// fractions, so halfway from 0 to 255 is 127. The result is opaque whatever alpha came in.
QRgb blend(QRgb a, QRgb b, int step, int steps)
{
    auto mix = [&](int ca, int cb) { return ca + (cb - ca) * step / steps; };
    return qRgba(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b)), 255);
}

void fill_block(QImage& image, int x, int y, int scale, QRgb colour)
{
    for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx)
            if (image.valid(x + dx, y + dy))
                image.setPixel(x + dx, y + dy, colour);
}

} // namespace

void paint_pixel_map(QImage& image, QPoint top_left, const PixelMap& map, bool mirrored)
{
    for (int y = 0; y < static_cast<int>(map.rows.size()); ++y) {
        const std::string_view row = map.rows[static_cast<std::size_t>(y)];
        const int w = static_cast<int>(row.size());
        for (int x = 0; x < w; ++x) {
            // A character without a palette entry leaves the image as it was, which is how '.'
            // stays transparent.
            const auto colour = map.palette.find(row[static_cast<std::size_t>(x)]);
            // Each row is mirrored within its own length, so rows must be equally long for a
            // mirrored picture to line up.
            const int px = top_left.x() + (mirrored ? w - 1 - x : x);
            if (colour != map.palette.end() && image.valid(px, top_left.y() + y))
                image.setPixel(px, top_left.y() + y, colour->second);
        }
    }
}

int pixel_text_width(std::string_view text, int scale)
{
    const int n = static_cast<int>(text.size());
    // The last letter has no gap after it: 5 letters at scale 3 take (5 * 6 - 1) * 3 = 87 pixels.
    // Empty text needs its own case, or the width would be negative.
    return n == 0 ? 0 : (n * (GLYPH_W + 1) - 1) * scale;
}

void paint_pixel_text(QImage& image, QPoint top_left, std::string_view text, int scale, QRgb top, QRgb bottom)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph* glyph = find_glyph(text[i]);
        // An unknown character, such as a space, still takes up its cell because gx depends on the
        // index.
        if (glyph == nullptr)
            continue;
        const int gx = top_left.x() + static_cast<int>(i) * (GLYPH_W + 1) * scale;
        for (int row = 0; row < PIXEL_GLYPH_H; ++row) {
            const QRgb colour = blend(top, bottom, row, PIXEL_GLYPH_H - 1);
            for (int col = 0; col < GLYPH_W; ++col)
                if (glyph->rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] == '#')
                    fill_block(image, gx + col * scale, top_left.y() + row * scale, scale, colour);
        }
    }
}
