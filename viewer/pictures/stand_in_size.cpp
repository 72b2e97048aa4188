#include "viewer/pictures/stand_in_size.h"

#include "viewer/pictures/fitted_size.h"

#include <algorithm>

QSize stand_in_size(QSize picture, QSize picture_box, QSize box)
{
    picture = picture.expandedTo(QSize(1, 1));
    const bool own_size = picture.width() < picture_box.width() && picture.height() < picture_box.height();
    if (own_size)
        return fitted_size(picture, box);
    // fitted_size only shrinks: an enlarged copy of the same proportions, larger than the box, shrinks
    // to the size this picture would have been made at.
    const int factor = 2 + std::max(box.width() / picture.width(), box.height() / picture.height());
    return fitted_size(picture * factor, box);
}
