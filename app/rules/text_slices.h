#pragma once

#include <QStringView>

// A text goes into a view this many characters at a time, in whole paragraphs: building and
// laying out a slice takes milliseconds, while a hundred thousand lines built at once keep the
// event loop waiting for a third of a second or more.
inline constexpr qsizetype TEXT_SLICE_SIZE = 32 * 1024;

// The end of the slice of `text` that starts at `from`: just after the last line end within
// TEXT_SLICE_SIZE characters, or, when the paragraph at `from` is longer than that, just after
// its end, since a paragraph is laid out as a whole anyway.
qsizetype slice_end(QStringView text, qsizetype from);
