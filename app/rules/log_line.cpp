/*
 * Tests a message one UTF-16 unit at a time and rebuilds it only when some unit needs an escape.
 * Single units are enough, as the characters looked for all lie below U+10000; the halves of a
 * surrogate pair pass through unchanged.
 */
#include "app/rules/log_line.h"

#include <algorithm>
#include <utility>

namespace {

// Invisible characters that reorder or hide what follows them: a name holding one reads as another.
constexpr std::pair<char16_t, char16_t> SPOOFING_RANGES[] = {
    {u'\u061c', u'\u061c'}, {u'\u200b', u'\u200f'}, {u'\u202a', u'\u202e'},
    {u'\u2066', u'\u2069'}, {u'\ufeff', u'\ufeff'},
};

bool spoofs_a_line(QChar c)
{
    return std::ranges::any_of(SPOOFING_RANGES,
                               [c](const auto& range) { return c >= range.first && c <= range.second; });
}

bool escaped(QChar c)
{
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
           spoofs_a_line(c);
}

QString escape(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
        return QStringLiteral("\\n");
    case u'\r':
        return QStringLiteral("\\r");
    case u'\t':
        return QStringLiteral("\\t");
    default:
        break;
    }
    if (c.unicode() <= 0xff)
        return QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    return QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
}

}  // namespace

QString as_one_log_line(const QString& msg)
{
    if (std::ranges::none_of(msg, escaped))
        return msg;
    QString line;
    line.reserve(msg.size() + 16);
    for (const QChar c : msg) {
        if (escaped(c))
            line += escape(c);
        else
            line += c;
    }
    return line;
}
