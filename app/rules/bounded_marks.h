#pragma once

#include <QString>

// No script puts more combining marks on one character; a text panel shows at most this many.
inline constexpr int MARKS_SHOWN_PER_CHARACTER = 32;

// The text without the combining marks beyond the first MARKS_SHOWN_PER_CHARACTER of each run of
// them. The shaping engine takes time that grows with the square of such a run's length: one
// letter with 300,000 marks kept the window from answering for seconds. Other texts come back
// unchanged.
QString with_bounded_marks(QString text);

// Whether the character that starts at `at` is a combining mark.
bool is_mark_at(QStringView text, qsizetype at);
