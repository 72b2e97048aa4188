#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <optional>

struct ScaledPageImage {
    std::optional<QPixmap> image;
    QString error;  // the failure's own description, one line, when there is no image
};

// Decodes a PNG page and shrinks it to fit `box` (see fitted_size), never enlarging it, into a
// display image. Transparent parts stay transparent (premultiplied). Never throws.
// The last decoded picture is kept while its file is unchanged (same inode, size, modification and
// change time),
// so asking again for the same file with another box costs a shrink but no decode.
ScaledPageImage load_scaled_page_image(const std::filesystem::path& file, QSize box);

// How many times a file has been decoded so far in this process; lets tests see the memo work.
std::uint64_t page_image_decode_count();
