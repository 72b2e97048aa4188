#pragma once

#include <QImage>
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

// The frame (RGBA as decode_frame gives it) composited over black and enlarged `scale` times
// by repeating pixels, so that every output pixel is exactly its source pixel over black.
// Written into `reuse` when that is of the right size and shared with no one: fresh memory
// costs a page fault per page, far more than the copying. Null when memory runs out.
QImage enlarge_over_black(const QImage& rgba, int scale, QImage reuse = {});
