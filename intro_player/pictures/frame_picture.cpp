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

QString larger_than(std::uint64_t bytes)
{
    return QStringLiteral("larger than ") + QString::fromStdString(mib_text(bytes));
}

// A file over the bound is refused by its size before a byte is read; one that grows past it
// while it is read is refused all the same.
FileBytes read_frame_file(const fs::path& path)
{
    // Opened without blocking, so that a FIFO or device named like a frame cannot stall the intro.
    const OpenedFile opened = open_regular_file(path);
    if (!opened.file)
        return {std::nullopt, false, QString::fromStdString(opened.error)};
    if (opened.file->size() > MAX_FRAME_FILE_BYTES)
        return {std::nullopt, false, larger_than(MAX_FRAME_FILE_BYTES)};
    FileBytes read = read_at_most(*opened.file, qsizetype(MAX_FRAME_FILE_BYTES));
    if (read.cut)
        return {std::nullopt, true, larger_than(MAX_FRAME_FILE_BYTES)};
    return read;
}

std::uint64_t decoded_bytes(QSize size)
{
    return std::uint64_t(std::max(size.width(), 0)) * std::uint64_t(std::max(size.height(), 0)) * 4;
}

}  // namespace

// Qt's reader: a frame is small and already read whole, so the page decoder's streaming rows and
// shrinking thread would buy nothing here.
FrameDecode decode_frame(const fs::path& path)
{
    FileBytes file = read_frame_file(path);
    if (!file.bytes)
        return {std::nullopt, file.error};
    QBuffer buffer(&*file.bytes);
    QImageReader reader(&buffer);
    if (decoded_bytes(reader.size()) > MAX_FRAME_DECODED_BYTES)
        return {std::nullopt, larger_than(MAX_FRAME_DECODED_BYTES) + QStringLiteral(" once decoded")};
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
