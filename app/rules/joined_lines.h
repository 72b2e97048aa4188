#pragma once

#include <QString>

inline constexpr qsizetype PARAGRAPHS_OF_ANY_TEXT = 64;
inline constexpr qsizetype CHARACTERS_PER_PARAGRAPH = 32;

// The text with each line end between two lines of the same direction written as a line
// separator (U+2028), which breaks the line as well but keeps both in one paragraph of the view. A
// view keeps a layout for each of its paragraphs once it has laid them out again, as on a resize:
// a few hundred bytes each, which for four million empty lines came to gigabytes. A line's
// direction is that of its first strong character; a line without one joins either neighbour.
// Lines alternating in direction still make no more than PARAGRAPHS_OF_ANY_TEXT paragraphs and
// one more per CHARACTERS_PER_PARAGRAPH characters.
QString with_joined_lines(QString text);
