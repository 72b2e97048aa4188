/*
 * Replaces one UTF-16 unit with one, so the text keeps its length and offsets into it stay valid.
 */
#include "app/rules/visible_controls.h"

#include <algorithm>

namespace {

bool is_hidden_control(QChar c)
{
    return c.category() == QChar::Other_Control && c != u'\t' && c != u'\n';
}

}  // namespace

QString with_visible_controls(QString text)
{
    if (std::ranges::any_of(text, is_hidden_control))
        std::ranges::replace_if(text, is_hidden_control, CONTROL_STAND_IN);
    return text;
}
