#include "app/rules/log_line.h"

#include <algorithm>

namespace {

bool breaks_a_line(QChar c)
{
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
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
    if (std::ranges::none_of(msg, breaks_a_line))
        return msg;
    QString line;
    line.reserve(msg.size() + 16);
    for (const QChar c : msg) {
        if (breaks_a_line(c))
            line += escape(c);
        else
            line += c;
    }
    return line;
}
