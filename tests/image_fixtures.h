#pragma once

#include <QColor>
#include <QImage>

#include <filesystem>

// Writes `image` as a PNG file; fails the calling test when it cannot.
void write_png(const std::filesystem::path& path, const QImage& image);

// A w × h picture of one colour, alpha included.
QImage solid_image(int w, int h, QColor colour);
