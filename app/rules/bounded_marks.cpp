/*
 * Compacts the text in place in one pass over code points, so a surrogate pair is tested, kept or
 * dropped whole. Reading runs at the front while the kept length trails it, and a character that
 * is no mark resets the count.
 */
#include "app/rules/bounded_marks.h"

#include <algorithm>

namespace {

char32_t code_point_at(QStringView text, qsizetype at)
{
    if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[at], text[at + 1]);
    return text[at].unicode();
}

qsizetype length_at(QStringView text, qsizetype at)
{
    return code_point_at(text, at) > 0xffff ? 2 : 1;
}

}  // namespace

bool is_mark_at(QStringView text, qsizetype at)
{
    const QChar::Category category = QChar::category(code_point_at(text, at));
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

QString with_bounded_marks(QString text)
{
    QChar* chars = nullptr;  // detached only once something is dropped
    qsizetype kept = 0;
    int marks = 0;
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype length = length_at(text, at);
        marks = is_mark_at(text, at) ? marks + 1 : 0;
        if (marks > MARKS_SHOWN_PER_CHARACTER && !chars)
            chars = text.data();
        // With 34 marks after one letter, the 33rd and 34th are skipped and the next letter moves
        // from index 35 to 33. The copy lands behind the reading position, so nothing unread is
        // overwritten.
        if (marks <= MARKS_SHOWN_PER_CHARACTER) {
            if (chars)
                std::copy_n(chars + at, length, chars + kept);
            kept += length;
        }
        at += length;
    }
    text.truncate(kept);
    return text;
}
