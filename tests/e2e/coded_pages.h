#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>

// Pages whose every pixel tells its own place, so that a screenshot says which file point lies
// where: red and green the low bits of x and y, blue the high ones, and the page (0 or 1) in
// blue's top bit. Up to 2560 × 2560 pixels.
QRgb coded_pixel(int page, int x, int y);
QImage coded_page(int page, QSize size);
// The file point a pixel of a coded page tells.
QPoint coded_point(QRgb seen);
