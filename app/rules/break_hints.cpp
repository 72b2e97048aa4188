/*
 * Puts zero-width hints into overlong runs of text. A cheap scan for a long stretch without spaces
 * comes first, and only a text that has one is split at its line break opportunities; runs over
 * the limit are then walked grapheme by grapheme.
 */
#include "app/rules/break_hints.h"

#include <QTextBoundaryFinder>

namespace {

// The layout always lets a line end at such a space, whatever comes before it.
bool is_breakable_space(QChar c)
{
    return c.isSpace() && c.decompositionTag() != QChar::NoBreak;
}

// Every run without a break opportunity lies between two breakable spaces.
bool has_long_stretch_without_spaces(const QString& text)
{
    qsizetype stretch = 0;
    for (const QChar c : text) {
        stretch = is_breakable_space(c) ? 0 : stretch + 1;
        if (stretch > LONGEST_UNHINTED_RUN)
            return true;
    }
    return false;
}

void append_hinted_run(QString& shown, QStringView run)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, run);
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end != -1; end = graphemes.toNextBoundary()) {
        // start is the grapheme's offset within the run, so graphemes that begin in the first 512
        // units get no hint: a run of 514 plain letters gains two, before offsets 512 and 513.
        if (start >= LONGEST_UNHINTED_RUN)
            shown += BREAK_HINT;
        shown += run.sliced(start, end - start);
        start = end;
    }
}

void append_run(QString& shown, QStringView run)
{
    if (run.size() > LONGEST_UNHINTED_RUN)
        append_hinted_run(shown, run);
    else
        shown += run;
}

}  // namespace

QString with_break_hints(const QString& text)
{
    if (!has_long_stretch_without_spaces(text))
        return text;
    QString shown;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype start = 0;
    for (qsizetype end = breaks.toNextBoundary(); end != -1; end = breaks.toNextBoundary()) {
        append_run(shown, QStringView(text).sliced(start, end - start));
        start = end;
    }
    return shown;
}
