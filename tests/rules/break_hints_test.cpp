/*
 * Checks that break hints go only into runs longer than LONGEST_UNHINTED_RUN that offer no place
 * to break, and that taking the hints out gives the original text back. Lengths are QString
 * positions, that is UTF-16 code units, while hints are placed between whole characters.
 */
#include "app/rules/break_hints.h"

#include "tests/support/qt_printers.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

// Works on its own copy. Comparing the result with the input is meaningful because no input
// contains a hint itself.
QString without_hints(QString shown)
{
    return shown.remove(BREAK_HINT);
}

TEST(BreakHints, TextsWithoutAVeryLongRunComeBackUnchanged)
{
    // The hyphenated and ideographic texts have no spaces at 1200 and 2000 units, yet stay
    // unhinted because a line can break inside them.
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"prose", QStringLiteral("Orvel walks along the quay. ").repeated(40) + QStringLiteral("\nThe end.\n")},
        {"a run just short enough", QString(LONGEST_UNHINTED_RUN, u'x') + QStringLiteral(" and more")},
        {"hyphenated parts", QStringLiteral("ab-").repeated(400)},
        {"ideographs, which break between any two", QString(2000, QChar(0x6C34))},
        {"empty", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(with_break_hints(c.text), c.text) << c.name;
}

TEST(BreakHints, AVeryLongRunGetsAHintBeforeEveryCharacterPastTheLimit)
{
    const struct {
        const char* name;
        QString text;
        // One hint per character past the limit, not per code unit. 600 accented letters are 1200
        // units, and each takes two, hence the division by 2; a no-break space is a character of
        // its own, so that case is not halved.
        qsizetype hints;
    } cases[] = {
        {"one too long", QString(LONGEST_UNHINTED_RUN + 1, u'x'), 1},
        {"letters", QString(2000, u'x'), 2000 - LONGEST_UNHINTED_RUN},
        {"joined by no-break spaces", QStringLiteral("x\u00A0").repeated(400), 800 - LONGEST_UNHINTED_RUN},
        {"with combining accents", QStringLiteral("e\u0301").repeated(600), (1200 - LONGEST_UNHINTED_RUN) / 2},
        {"surrogate pairs", QStringLiteral("\U0001D400").repeated(400), (800 - LONGEST_UNHINTED_RUN) / 2},
    };
    for (const auto& c : cases) {
        const QString shown = with_break_hints(c.text);
        EXPECT_EQ(shown.count(BREAK_HINT), c.hints) << c.name;
        // The first hint comes right after the limit. For the characters of two units this holds
        // only while the limit is even.
        EXPECT_EQ(shown.indexOf(BREAK_HINT), LONGEST_UNHINTED_RUN) << c.name;
        EXPECT_EQ(without_hints(shown), c.text) << c.name;
    }
}

TEST(BreakHints, NoHintSplitsACharacterOfSeveralCodeUnits)
{
    // Each repeat is four units, two characters of two units each, so half of the positions would
    // split a character.
    const QString shown = with_break_hints(QStringLiteral("e\u0301\U0001D400").repeated(300));
    ASSERT_TRUE(shown.contains(BREAK_HINT));
    for (qsizetype at = shown.indexOf(BREAK_HINT); at != -1; at = shown.indexOf(BREAK_HINT, at + 1)) {
        // A hint stands before a character, so there is a unit after it to look at.
        const QChar next = shown.at(at + 1);
        EXPECT_FALSE(next.isMark() || next.isLowSurrogate()) << "after the hint at " << at;
    }
}

TEST(BreakHints, WordsAroundALongRunStayWhole)
{
    const QString before = QStringLiteral("Words before it: ");
    const QString after = QStringLiteral(" words after it.");
    const QString shown = with_break_hints(before + QString(3000, u'x') + after);
    // The run is counted from its own first character; the words before it do not use up the
    // limit.
    EXPECT_TRUE(shown.startsWith(before + QString(LONGEST_UNHINTED_RUN, u'x') + BREAK_HINT)) << shown.left(600).toStdString();
    EXPECT_TRUE(shown.endsWith(after));
    EXPECT_EQ(without_hints(shown), before + QString(3000, u'x') + after);
}

}  // namespace
