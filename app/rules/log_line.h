#pragma once

#include <QString>

// The message as one line: every control character (C0, DEL, C1), the two Unicode line and
// paragraph separators, and the invisible format characters that reorder or hide text (the
// bidirectional marks, embeddings, overrides and isolates, the zero-width ones and U+FEFF) written
// as a visible escape, \n, \r and \t by name and the others as \xHH or \uHHHH; every other
// character kept. A file name or a failure's description inside a message can then neither break
// the line, nor start one that looks like the program's own, nor pass for another name.
QString as_one_log_line(const QString& msg);
