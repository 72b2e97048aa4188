/*
 * Scales layout sizes and points to device pixels, each number on its own.
 */
#include "app/rules/device_pixels.h"

#include <cmath>

namespace {

// Halves go up below zero too: at ratio 1.5, 5 becomes 8 and -5 becomes -7.
int to_device(int layout, qreal ratio) { return static_cast<int>(std::floor(layout * ratio + 0.5)); }

}  // namespace

QSize device_size(QSize layout, qreal ratio)
{
    return {to_device(layout.width(), ratio), to_device(layout.height(), ratio)};
}

QPoint device_point(QPoint layout, qreal ratio)
{
    return {to_device(layout.x(), ratio), to_device(layout.y(), ratio)};
}
