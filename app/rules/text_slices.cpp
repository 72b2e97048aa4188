#include "app/rules/text_slices.h"

qsizetype slice_end(QStringView text, qsizetype from)
{
    const QStringView rest = text.sliced(from);
    if (rest.size() <= TEXT_SLICE_SIZE)
        return text.size();
    const qsizetype last_line_end = rest.first(TEXT_SLICE_SIZE).lastIndexOf(u'\n');
    if (last_line_end >= 0)
        return from + last_line_end + 1;
    const qsizetype paragraph_end = rest.indexOf(u'\n', TEXT_SLICE_SIZE);
    return paragraph_end < 0 ? text.size() : from + paragraph_end + 1;
}
