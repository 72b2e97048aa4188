#include "intro_player/pictures/frame_picture.h"

#include "app/rules/file_read.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace fs = std::filesystem;

namespace {

QRgb over_black(const uchar* rgba)
{
    const unsigned alpha = rgba[3];
    const auto channel = [alpha](uchar c) { return (c * alpha + 127) / 255; };
    return qRgb(static_cast<int>(channel(rgba[0])), static_cast<int>(channel(rgba[1])),
                static_cast<int>(channel(rgba[2])));
}

}  // namespace

// Qt's reader rather than libvips: for frames this small, handing the work to libvips'
// thread pool costs several times the decoding itself, and a tick must stay short.
FrameDecode decode_frame(const fs::path& path)
{
    // Opened without blocking, so that a FIFO or device named like a frame cannot stall the intro.
    FileBytes file = read_regular_file(path);
    if (!file.bytes)
        return {std::nullopt, file.error};
    QBuffer buffer(&*file.bytes);
    QImageReader reader(&buffer);
    const QImage image = reader.read();
    if (image.isNull())
        return {std::nullopt, reader.errorString()};
    return {image.convertToFormat(QImage::Format_RGBA8888), {}};
}

int frame_scale(QSize area, QSize frame)
{
    return std::max(1, std::min(area.width() / frame.width(), area.height() / frame.height()));
}

QRect picture_geometry(QSize area, QSize picture, qreal ratio)
{
    const QSizeF layout = QSizeF(picture) / ratio;
    const QPoint top_left(area.width() / 2 - static_cast<int>(std::floor(layout.width() / 2)),
                          area.height() / 2 - static_cast<int>(std::floor(layout.height() / 2)));
    return {top_left, QSize(static_cast<int>(std::ceil(layout.width())), static_cast<int>(std::ceil(layout.height())))};
}

QImage enlarge_over_black(const QImage& rgba, int scale, QImage reuse)
{
    const QSize size = rgba.size() * scale;
    const bool reusable = reuse.size() == size && reuse.format() == QImage::Format_RGB32 && reuse.isDetached();
    QImage out = reusable ? std::move(reuse) : QImage(size, QImage::Format_RGB32);
    if (out.isNull())
        return out;
    const auto row_bytes = static_cast<std::size_t>(out.bytesPerLine());
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* src = rgba.constScanLine(y);
        auto* first = reinterpret_cast<QRgb*>(out.scanLine(y * scale));
        for (int x = 0; x < rgba.width(); ++x)
            std::fill_n(first + x * scale, scale, over_black(src + 4 * x));
        for (int r = 1; r < scale; ++r)
            std::memcpy(out.scanLine(y * scale + r), first, row_bytes);
    }
    return out;
}
