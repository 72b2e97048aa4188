#pragma once

#include <QString>

// Stands in for a control character in a text view; the panels' font has it.
inline constexpr QChar CONTROL_STAND_IN = QChar(0xFFFD);

// The text with every control character except tab and line feed replaced by CONTROL_STAND_IN.
// No font has a glyph for them, so the toolkit asks each fallback font for every one of them in
// turn before it draws an empty box: a text full of them lays out up to three times slower than
// letters, while the stand-in costs what a letter does.
QString with_visible_controls(QString text);
