/*
 * Turns an image file into an opaque picture enlarged by a whole factor. decode_frame brings the
 * file to 8-bit RGBA and returns either that picture or a one-line reason; frame_scale picks the
 * factor, and enlarge_over_black blends the alpha away while it repeats the pixels.
 */
#include "intro_player/frame_picture.h"

#include <vips/vips8>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Decoded pixels are copied out of libvips' buffer, which g_free must release.
struct GFree {
    void operator()(void* p) const { g_free(p); }
};

// The colour conversion comes first: it gives a grey picture three colour bands, so that the alpha
// is the fourth.
vips::VImage to_rgba8(vips::VImage image)
{
    image = image.colourspace(VIPS_INTERPRETATION_sRGB);
    if (!image.has_alpha())
        image = image.bandjoin_const({255});
    if (image.bands() > 4)
        image = image.extract_band(0, vips::VImage::option()->set("n", 4));
    return image.cast(VIPS_FORMAT_UCHAR);
}

QImage copy_to_qimage(const vips::VImage& rgba)
{
    std::size_t size = 0;
    const std::unique_ptr<void, GFree> pixels(rgba.write_to_memory(&size));
    QImage out(rgba.width(), rgba.height(), QImage::Format_RGBA8888);
    const auto row_bytes = static_cast<std::size_t>(rgba.width()) * 4;
    const auto* src = static_cast<const uchar*>(pixels.get());
    for (int y = 0; y < out.height(); ++y)
        std::memcpy(out.scanLine(y), src + row_bytes * static_cast<std::size_t>(y), row_bytes);
    return out;
}

// Adding 127 rounds to the nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100, and alpha
// 255 leaves a channel unchanged.
QRgb over_black(const uchar* rgba)
{
    const unsigned alpha = rgba[3];
    const auto channel = [alpha](uchar c) { return (c * alpha + 127) / 255; };
    return qRgb(static_cast<int>(channel(rgba[0])), static_cast<int>(channel(rgba[1])),
                static_cast<int>(channel(rgba[2])));
}

}  // namespace

FrameDecode decode_frame(const std::filesystem::path& path)
{
    try {
        // A fresh source each time: libvips caches loads by file name, and a frame is read when due.
        const vips::VImage image = vips::VImage::new_from_source(
            vips::VSource::new_from_file(path.c_str()), "",
            vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
        // libvips decodes when the pixels are asked for, so damaged data can throw during this
        // copy, which must stay inside the try.
        return {copy_to_qimage(to_rgba8(image)), {}};
    } catch (const vips::VError& e) {
        // libvips reports a chain of causes, one per line, and sometimes none at all.
        const QString causes = QString::fromUtf8(e.what()).trimmed();
        if (causes.isEmpty())
            return {std::nullopt, QStringLiteral("the image data cannot be decoded")};
        return {std::nullopt, causes.split(QLatin1Char('\n')).join(QStringLiteral("; "))};
    }
}

// A 320 × 200 frame in 1920 × 1080 gives min(6, 5) = 5. A frame larger than the area gives 0,
// raised to 1. Neither side of the frame may be 0.
int frame_scale(QSize area, QSize frame)
{
    return std::max(1, std::min(area.width() / frame.width(), area.height() / frame.height()));
}

QImage enlarge_over_black(const QImage& rgba, int scale)
{
    QImage out(rgba.width() * scale, rgba.height() * scale, QImage::Format_RGB32);
    if (out.isNull())
        return out;
    const auto row_bytes = static_cast<std::size_t>(out.bytesPerLine());
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* src = rgba.constScanLine(y);
        auto* first = reinterpret_cast<QRgb*>(out.scanLine(y * scale));
        for (int x = 0; x < rgba.width(); ++x)
            std::fill_n(first + x * scale, scale, over_black(src + 4 * x));
        // Each source row is blended once and then copied: at scale 3, source row 2 fills row 6,
        // which is repeated in 7 and 8.
        for (int r = 1; r < scale; ++r)
            std::memcpy(out.scanLine(y * scale + r), first, row_bytes);
    }
    return out;
}
