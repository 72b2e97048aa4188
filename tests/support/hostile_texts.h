#pragma once

#include <QString>

#include <vector>

// Companion texts that once kept the window from answering for a second or more, and an ordinary
// text as their reference.
struct HostileText {
    const char* name;  // an identifier
    QString text;
};

// About 200 KB each: one line of letters, of digits, of NUL characters and of mixed scripts
// (Latin, Greek, Arabic, CJK, emoji, without a space), and 100,000 short lines.
std::vector<HostileText> hostile_texts();

// One line of letters as long as a companion text may be.
QString longest_line();

// Words and paragraphs as people write them, about as long as the hostile texts.
QString ordinary_text();
