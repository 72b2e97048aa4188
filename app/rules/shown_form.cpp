/*
 * Builds the shown form by chaining four text rules, and maps positions back by walking both forms
 * together. No table of changes is kept: next_step infers each one from the two characters at
 * hand, so a new kind of change needs a case there.
 */
#include "app/rules/shown_form.h"

#include "app/rules/bounded_marks.h"
#include "app/rules/break_hints.h"
#include "app/rules/joined_lines.h"
#include "app/rules/visible_controls.h"

namespace {

// How one step of the walk through both forms at once goes.
enum class Step { both, shown_only, original_only };

Step next_step(QStringView original, qsizetype at, QStringView shown, qsizetype shown_at)
{
    if (shown_at == shown.size())
        return Step::original_only;
    const QChar was = original[at];
    const QChar is = shown[shown_at];
    // Equality comes first, so a U+200B that matches the original's own is not taken for an
    // inserted hint.
    if (is == was || (is == CONTROL_STAND_IN && was.category() == QChar::Other_Control) ||
        (is == QChar::LineSeparator && was == u'\n'))
        return Step::both;
    return is == BREAK_HINT ? Step::shown_only : Step::original_only;
}

}  // namespace

QString shown_form(QStringView slice)
{
    return with_joined_lines(with_break_hints(with_visible_controls(with_bounded_marks(slice.toString()))));
}

qsizetype original_offset(QStringView original, QStringView shown, qsizetype shown_offset)
{
    if (shown_offset >= shown.size())
        return original.size();
    qsizetype at = 0;
    for (qsizetype shown_at = 0; at < original.size();) {
        const Step step = next_step(original, at, shown, shown_at);
        // Left-out marks are passed before stopping: for a letter, 40 marks and b, shown offset 33
        // gives 41.
        if (shown_at == shown_offset && step != Step::original_only)
            break;
        at += step != Step::shown_only;
        shown_at += step != Step::original_only;
    }
    return at;
}
