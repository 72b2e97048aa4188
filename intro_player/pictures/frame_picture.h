#pragma once

#include "app/rules/constants.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <optional>

// An intro frame is small pixel art: even a full-HD frame stored without compression takes about
// 8 MiB, so twice that takes any real frame, while a runaway file is refused before it is read.
inline constexpr std::uint64_t MAX_FRAME_FILE_BYTES = 16 * MIB;
// A frame is decoded on the GUI thread while the intro plays, so a small file that inflates to a
// huge picture is refused by its header; a 4K frame (3840 × 2160) in 8-bit RGBA just fits.
inline constexpr std::uint64_t MAX_FRAME_DECODED_BYTES = 32 * MIB;

// A decoded frame in 8-bit RGBA (not premultiplied), or the failure's own description.
struct FrameDecode {
    std::optional<QImage> rgba;
    QString error;
};

// Never blocks on what is not a regular file, and refuses frames over either bound above.
FrameDecode decode_frame(const std::filesystem::path& path);

// The largest whole factor at which `frame` fits `area` in both directions, never below 1.
int frame_scale(QSize area, QSize frame);

// The layout rectangle that shows a picture of `picture` device pixels, drawn at `ratio`, on a
// canvas of `area` layout pixels: centred at (width / 2, height / 2), integer divisions, the
// picture's half size floored in layout pixels. Where the picture is no whole number of layout
// pixels, the rectangle reaches past its right and bottom edges by less than one.
QRect picture_geometry(QSize area, QSize picture, qreal ratio);

// The frame (RGBA as decode_frame gives it) composited over black and enlarged `scale` times
// by repeating pixels, so that every output pixel is exactly its source pixel over black.
// Written into `reuse` when that is of the right size and shared with no one: fresh memory
// costs a page fault per page, far more than the copying. Null when memory runs out.
QImage enlarge_over_black(const QImage& rgba, int scale, QImage reuse = {});
