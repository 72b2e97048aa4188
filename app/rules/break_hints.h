#pragma once

#include <QString>

// Invisible, zero-width; a line may break after it.
inline constexpr QChar BREAK_HINT = QChar(0x200B);

// A run of text without a line break opportunity this long is far wider than any text panel.
inline constexpr qsizetype LONGEST_UNHINTED_RUN = 512;

// The text with a BREAK_HINT before every character (grapheme) of each run longer than
// LONGEST_UNHINTED_RUN, from that length on. The layout breaks such a run anywhere by itself, but
// only after searching the whole rest of the run for a better place at every line, which takes
// seconds for a long run; the hints give it a place within reach. Where every line of a run
// breaks stays the same, and other texts come back unchanged.
QString with_break_hints(const QString& text);
