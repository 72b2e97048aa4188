#pragma once

#include <QImage>

// The program's icon: Orvel's portrait painted without smoothing on a grid of at most
// ICON_GRID_MAX pixels, each grid pixel then enlarged to a square block, so every size keeps the
// pixel-art look and the smallest ones stay sharp.
inline constexpr int ICON_GRID_MAX = 32;

// The grid a `size`-pixel icon is painted on: the largest divisor of `size` up to ICON_GRID_MAX.
int icon_grid(int size);

// The icon on a transparent square of `size` pixels.
QImage orvel_icon(int size);
