/*
 * Paints the portrait on a small grid and enlarges it by a whole factor, which turns each painted
 * pixel into an equal block.
 */
#include "tools/orvel_icon.h"

#include "tools/orvel_drawing.h"

#include <QPainter>

#include <algorithm>

int icon_grid(int size)
{
    int grid = std::clamp(size, 1, ICON_GRID_MAX);
    // For 48 the count goes from 32 down to 24, so the blocks are 2 pixels wide. At 1 the loop
    // ends for any size.
    while (size % grid != 0)
        --grid;
    return grid;
}

QImage orvel_icon(int size)
{
    const int grid = icon_grid(size);
    QImage small(grid, grid, QImage::Format_ARGB32);
    small.fill(Qt::transparent);
    {
        QPainter painter(&small);
        draw_orvel_portrait(painter, {0, 0}, grid);
    }
    return small.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}
