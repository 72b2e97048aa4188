/*
 * Makes pictures in memory whose pixels a test can predict, and saves them as PNG files.
 */
#include "tests/support/image_fixtures.h"

#include <gtest/gtest.h>

void write_png(const std::filesystem::path& path, const QImage& image)
{
    // A failed ASSERT returns from this function only; the calling test is marked as failed but
    // runs on.
    ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "PNG")) << path;
}

QImage solid_image(int w, int h, QColor colour)
{
    // A format with an alpha channel, so that a translucent colour is kept.
    QImage image(w, h, QImage::Format_RGBA8888);
    image.fill(colour);
    return image;
}

QRgb varied_pixel(int x, int y)
{
    return qRgb((x * 37) % 256, (y * 59) % 256, (x * 11 + y * 23) % 256);
}

QImage varied_picture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, varied_pixel(x, y));
    return image;
}
