/*
 * Compares the output of with_visible_controls with exact expected texts, first for control
 * characters, which are each replaced one for one, and then for characters that must pass through
 * unchanged. The second group includes invisible ones such as the zero-width space, which are not
 * control characters.
 */
#include "app/rules/visible_controls.h"

#include "tests/support/qt_printers.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

TEST(VisibleControls, EveryControlCharacterButTabAndLineFeedGetsTheStandIn)
{
    const struct {
        const char* name;
        // The NUL case gives its length of 3 explicitly, as a text measured up to its terminator
        // would stop after the "a".
        QString text;
        QString shown;
    } cases[] = {
        {"NUL", QStringView(u"a\0b", 3).toString(), QStringLiteral("a\uFFFDb")},
        {"a run of NUL", QString(1000, QChar(0)), QString(1000, CONTROL_STAND_IN)},
        {"escape, bell and backspace", QStringLiteral("\x1b[1m\a\b"), QStringLiteral("\uFFFD[1m\uFFFD\uFFFD")},
        {"vertical tab and form feed", QStringLiteral("\v\f"), QStringLiteral("\uFFFD\uFFFD")},
        {"delete", QStringLiteral("x\x7fy"), QStringLiteral("x\uFFFDy")},
        {"C1 controls from a Latin-1 reading", QStringLiteral("\u0080\u0085\u009f"), QStringLiteral("\uFFFD\uFFFD\uFFFD")},
        {"tab and line feed stay", QStringLiteral("a\tb\nc"), QStringLiteral("a\tb\nc")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(with_visible_controls(c.text), c.shown) << c.name;
}

TEST(VisibleControls, OtherCharactersStayAsTheyAre)
{
    const QString text = QStringLiteral("Orvel \u00a0\u00e9\u0301 \u200b\u200d\u2028\ufeff\ufffd \u05d0 \u6c34 \U0001F989");
    EXPECT_EQ(with_visible_controls(text), text);
    EXPECT_EQ(with_visible_controls(QString()), QString());
}

}  // namespace
