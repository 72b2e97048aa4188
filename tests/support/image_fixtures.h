#pragma once

#include <QColor>
#include <QImage>

#include <filesystem>

// Writes `image` as a PNG file; fails the calling test when it cannot.
void write_png(const std::filesystem::path& path, const QImage& image);

// A w × h picture of one colour, alpha included.
QImage solid_image(int w, int h, QColor colour);

// A colour that differs from its neighbours' in every channel, so that a picture enlarged, blended
// or shifted by a pixel shows it.
QRgb varied_pixel(int x, int y);
// An opaque picture of varied pixels.
QImage varied_picture(QSize size);
