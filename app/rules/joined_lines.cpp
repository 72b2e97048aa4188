/*
 * Decides each line end one line late: it waits while the following line is read, and becomes a
 * separator when that line ends without a clash of direction. A clash leaves it a line feed and
 * starts a new paragraph.
 */
#include "app/rules/joined_lines.h"

#include <optional>

namespace {

enum class Direction { left_to_right, right_to_left };

std::optional<Direction> strong_direction_at(QStringView text, qsizetype at)
{
    // The caller steps by single units, so the second half of a pair, already judged with the
    // first, is passed over here.
    if (text[at].isLowSurrogate())
        return std::nullopt;
    const bool pair = text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
    const char32_t c = pair ? QChar::surrogateToUcs4(text[at], text[at + 1]) : text[at].unicode();
    switch (QChar::direction(c)) {
    case QChar::DirL:
        return Direction::left_to_right;
    case QChar::DirR:
    case QChar::DirAL:
        return Direction::right_to_left;
    default:
        return std::nullopt;
    }
}

}  // namespace

QString with_joined_lines(QString text)
{
    std::optional<Direction> paragraph;  // of the lines joined so far
    std::optional<Direction> line;       // of the line being read
    qsizetype line_end = -1;             // the line end before it, if it may yet be joined
    qsizetype paragraphs_left = PARAGRAPHS_OF_ANY_TEXT + text.size() / CHARACTERS_PER_PARAGRAPH;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] == u'\n') {
            if (line_end >= 0)
                text[line_end] = QChar::LineSeparator;
            paragraph = paragraph ? paragraph : line;
            line.reset();
            line_end = at;
            continue;
        }
        if (line)
            continue;
        line = strong_direction_at(text, at);
        // Each clash that splits uses up one of the allowance: 3,200 characters allow 64 + 100 =
        // 164 splits. After that the line is joined despite its direction.
        if (line && paragraph && line != paragraph && paragraphs_left > 0) {
            --paragraphs_left;
            paragraph = line;
            line_end = -1;
        }
    }
    // A line feed that ends the text has no line after it to join, so it stays.
    if (line_end >= 0 && line_end + 1 < text.size())
        text[line_end] = QChar::LineSeparator;
    return text;
}
