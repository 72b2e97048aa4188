#pragma once

#include <QStringView>

// A text goes into a view this many characters at a time, in whole paragraphs where they fit:
// building and laying out a slice takes milliseconds, while a hundred thousand lines built at once
// keep the event loop waiting for a third of a second or more.
inline constexpr qsizetype TEXT_SLICE_SIZE = 16 * 1024;

// The end of the slice of `text` that starts at `from`: just after the last line end within
// TEXT_SLICE_SIZE characters. A paragraph longer than that goes in as pieces, as a view lays out a
// paragraph whole, which takes seconds for the longest: the slice then ends at the paragraph's
// last line break opportunity within TEXT_SLICE_SIZE characters, or else at its last grapheme
// boundary there; a cluster longer than a slice is cut, unless it is a run of combining marks,
// which goes whole.
qsizetype slice_end(QStringView text, qsizetype from);

// Whether the slice of `text` that ends at `end` is a piece of a longer paragraph, which the view
// shows as a paragraph of its own.
bool ends_within_paragraph(QStringView text, qsizetype end);
