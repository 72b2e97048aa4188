#pragma once

#include <QColor>
#include <QFont>

// The ink of every outline and letter, and the cream of the hat's stripes and the labels.
inline const QColor INK(0x1d, 0x1a, 0x2f);
inline const QColor CREAM(0xf4, 0xe6, 0xc4);

inline QFont demo_font(int pixels, QFont::Weight weight)
{
    QFont font("Open Sans");
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}
