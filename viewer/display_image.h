#pragma once

#include <QPixmap>
#include <vips/vips8>

// Computes a prepared (and shrunk) picture straight into the buffer of a 32-bit QImage in the
// byte order Qt paints without converting (premultiplied BGRA on little-endian), and hands that
// buffer to the pixmap without a copy. Throws vips::VError, or std::bad_alloc when the image
// cannot be allocated.
QPixmap to_display_image(const vips::VImage& picture);
