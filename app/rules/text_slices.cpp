#include "app/rules/text_slices.h"

#include "app/rules/bounded_marks.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// How far past a slice's end the boundary rules look, for what follows a boundary there.
constexpr qsizetype BOUNDARY_CONTEXT = 16;

qsizetype last_boundary_within_slice(QStringView rest, QTextBoundaryFinder::BoundaryType type)
{
    QTextBoundaryFinder finder(type, rest.first(std::min(rest.size(), TEXT_SLICE_SIZE + BOUNDARY_CONTEXT)));
    finder.setPosition(TEXT_SLICE_SIZE);
    return finder.isAtBoundary() ? TEXT_SLICE_SIZE : std::max<qsizetype>(finder.toPreviousBoundary(), 0);
}

qsizetype piece_size(QStringView rest)
{
    for (auto type : {QTextBoundaryFinder::Line, QTextBoundaryFinder::Grapheme}) {
        if (const qsizetype size = last_boundary_within_slice(rest, type); size > 0)
            return size;
    }
    // A single cluster longer than a slice is cut anyway, but never inside a surrogate pair. A run
    // of combining marks goes whole: the view shows only a few of them, whose base this keeps.
    qsizetype size = rest[TEXT_SLICE_SIZE - 1].isHighSurrogate() ? TEXT_SLICE_SIZE - 1 : TEXT_SLICE_SIZE;
    while (size < rest.size() && is_mark_at(rest, size))
        size += rest[size].isHighSurrogate() ? 2 : 1;
    return size;
}

}  // namespace

qsizetype slice_end(QStringView text, qsizetype from)
{
    const QStringView rest = text.sliced(from);
    if (rest.size() <= TEXT_SLICE_SIZE)
        return text.size();
    const qsizetype last_line_end = rest.first(TEXT_SLICE_SIZE).lastIndexOf(u'\n');
    return from + (last_line_end >= 0 ? last_line_end + 1 : piece_size(rest));
}

bool ends_within_paragraph(QStringView text, qsizetype end)
{
    return end > 0 && end < text.size() && text[end - 1] != u'\n';
}
