#include "viewer/display_image.h"

#include <QImage>

#include <new>
#include <stdexcept>
#include <utility>

using vips::VImage;

namespace {

// Premultiplied colour bands in B, G, R order, then alpha (255 for an opaque picture).
VImage as_bgra(const VImage& picture)
{
    const bool grey = picture.bands() <= 2;
    const VImage blue = picture[grey ? 0 : 2];
    const VImage green = picture[grey ? 0 : 1];
    const VImage red = picture[0];
    const VImage bgr = VImage::bandjoin({blue, green, red});
    if (picture.bands() == 2 || picture.bands() == 4)
        return bgr.bandjoin(picture[picture.bands() - 1]);
    return bgr.bandjoin_const({255.0});
}

}  // namespace

QPixmap to_display_image(const VImage& picture)
{
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "ARGB32 is laid out as B, G, R, A bytes only on little-endian");
    const bool opaque = picture.bands() == 1 || picture.bands() == 3;
    QImage image(picture.width(), picture.height(),
                 opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        throw std::bad_alloc();
    VImage target = VImage::new_from_memory(image.bits(), size_t(image.sizeInBytes()), image.width(),
                                            image.height(), 4, VIPS_FORMAT_UCHAR);
    const VImage bgra = as_bgra(picture);
    if (bgra.bands() != 4 || bgra.format() != VIPS_FORMAT_UCHAR)
        throw std::logic_error("display pixels must be 8-bit B, G, R, A");
    bgra.write(target);
    // Only the moving overload lets the pixmap adopt the buffer; the copying one converts a copy.
    return QPixmap::fromImage(std::move(image));
}
