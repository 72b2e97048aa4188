#pragma once

#include <QSize>

// The whole page's size at `scale` device pixels per file pixel: each side rounded to the nearest
// pixel, and at least 1.
QSize zoomed_size(QSize page, double scale);
