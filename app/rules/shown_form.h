#pragma once

#include <QString>
#include <QStringView>

// How a text view shows a slice of a text: at most MARKS_SHOWN_PER_CHARACTER combining marks on a
// character, a visible stand-in for each control character, break hints in runs far too long for
// a line, and lines of one direction joined into one paragraph (bounded_marks.h,
// visible_controls.h, break_hints.h, joined_lines.h). A slice of whole paragraphs gets the form
// that the whole text would get there, but for the lines joined across its end.
QString shown_form(QStringView slice);

// Where in `original` the position `shown_offset` of its shown form falls: a position next to a
// break hint, a stand-in or a joined line end maps to the character it stands for or before, and the marks left out
// after a position go with the character before it. The shown form's end maps to the original's.
qsizetype original_offset(QStringView original, QStringView shown, qsizetype shown_offset);
