#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

#include <filesystem>
#include <optional>

// A page picture shrunk to fit a box, or the failure's own description.
struct ScaledPageImage {
    std::optional<QPixmap> image;
    QString error;  // set when image is empty
};

// Decodes the file and shrinks it to the largest size that fits the box with its proportion
// kept; a picture that already fits keeps its size. Never throws.
ScaledPageImage load_scaled_page_image(const std::filesystem::path& file, QSize box);
