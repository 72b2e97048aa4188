#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <filesystem>
#include <optional>

// A decoded frame in 8-bit RGBA (not premultiplied), or the failure's own description.
struct FrameDecode {
    std::optional<QImage> rgba;
    QString error;
};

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
