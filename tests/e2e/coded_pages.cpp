/*
 * Packs a pixel's page and coordinates into its colour, and reads the coordinates back.
 */
#include "tests/e2e/coded_pages.h"

// Page 1, x 300, y 520: red 44, green 8, blue 128 + 12.
QRgb coded_pixel(int page, int x, int y) { return qRgb(x & 255, y & 255, (page << 7) | ((x >> 8) * 10 + (y >> 8))); }

QImage coded_page(int page, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, coded_pixel(page, x, y));
    return image;
}

QPoint coded_point(QRgb seen)
{
    const int high = qBlue(seen) & 127;
    return {qRed(seen) + 256 * (high / 10), qGreen(seen) + 256 * (high % 10)};
}
