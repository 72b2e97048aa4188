#include "app/rules/bounded_marks.h"
#include "app/rules/break_hints.h"
#include "app/rules/joined_lines.h"
#include "app/rules/shown_form.h"
#include "app/rules/visible_controls.h"

#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

const QString ACUTE = QString(QChar(0x0301));

struct MarksCase {
    const char* what;
    QString text;
    QString shown;
};

TEST(WithBoundedMarks, KeepsTheFirstMarksOfEachRunAndEverythingElse)
{
    // Such a mark takes two UTF-16 units, so 50 of them are 100 units; the bound has to count
    // characters and must not leave half a surrogate pair.
    const QString astral_mark = QString::fromUcs4(U"\U0001D167");  // a combining mark beyond the BMP
    const MarksCase cases[] = {
        {"letters", QStringLiteral("plain"), QStringLiteral("plain")},
        {"a few marks", QStringLiteral("e") + ACUTE.repeated(3) + QStringLiteral("x"),
         QStringLiteral("e") + ACUTE.repeated(3) + QStringLiteral("x")},
        {"exactly the bound", QStringLiteral("e") + ACUTE.repeated(MARKS_SHOWN_PER_CHARACTER),
         QStringLiteral("e") + ACUTE.repeated(MARKS_SHOWN_PER_CHARACTER)},
        {"300,000 marks", QStringLiteral("e") + ACUTE.repeated(300000) + QStringLiteral("x"),
         QStringLiteral("e") + ACUTE.repeated(MARKS_SHOWN_PER_CHARACTER) + QStringLiteral("x")},
        {"two letters, each over the bound", (QStringLiteral("a") + ACUTE.repeated(40)).repeated(2),
         (QStringLiteral("a") + ACUTE.repeated(MARKS_SHOWN_PER_CHARACTER)).repeated(2)},
        {"marks beyond the BMP", QStringLiteral("a") + astral_mark.repeated(50) + QStringLiteral("b"),
         QStringLiteral("a") + astral_mark.repeated(MARKS_SHOWN_PER_CHARACTER) + QStringLiteral("b")},
        {"marks without a base", ACUTE.repeated(100), ACUTE.repeated(MARKS_SHOWN_PER_CHARACTER)},
    };
    // The texts are compared inside EXPECT_TRUE so that a failure prints the name of the case and
    // not 300,000 marks.
    for (const MarksCase& c : cases)
        EXPECT_TRUE(with_bounded_marks(c.text) == c.shown) << c.what;
}

struct JoinCase {
    const char* what;
    QString text;
    QString joined;  // | for a line separator
};

TEST(WithJoinedLines, JoinsLinesOfOneDirectionAndKeepsEachDirectionItsOwnParagraph)
{
    // A newline stays where the direction changes and where the text ends; other line ends become
    // separators. Lines without a strong character, such as numbers or empty ones, go with their
    // neighbours: in the case that starts with 12, only the newline before x is kept.
    const JoinCase cases[] = {
        {"left-to-right lines", QStringLiteral("a\nb\n\nc"), QStringLiteral("a|b||c")},
        {"a last line end stays", QStringLiteral("a\nb\n"), QStringLiteral("a|b\n")},
        {"empty lines", QStringLiteral("\n\n\n"), QStringLiteral("||\n")},
        {"right-to-left after left-to-right", QString::fromUtf16(u"a\nb\nשלום\nעולם\nc"),
         QString::fromUtf16(u"a|b\nשלום|עולם\nc")},
        {"neutral lines join either side", QString::fromUtf16(u"12\nשלום\n34\n\nعالم\nx"),
         QString::fromUtf16(u"12|שלום|34||عالم\nx")},
        {"a line's first strong character decides", QString::fromUtf16(u"a\n1 שלום a\nb"),
         QString::fromUtf16(u"a\n1 שלום a\nb")},
        {"a strong character beyond the BMP", QString::fromUtf16(u"a\n\U0001E900\nb"),
         QString::fromUtf16(u"a\n\U0001E900\nb")},
        {"a neutral character beyond the BMP", QString::fromUtf16(u"a\n\U0001F989\nb"),
         QString::fromUtf16(u"a|\U0001F989|b")},
    };
    for (const JoinCase& c : cases) {
        // The separator is turned into a visible bar for the comparison, so no case may have a bar
        // in its own text.
        QString joined = with_joined_lines(c.text);
        EXPECT_TRUE(joined.replace(QChar::LineSeparator, u'|') == c.joined) << c.what << ": " << joined.toStdString();
    }
}

TEST(WithJoinedLines, LinesAlternatingInDirectionMakeABoundedNumberOfParagraphs)
{
    // These are 200,000 lines, each of the other direction than the one before, so a paragraph for
    // each run of one direction would make 200,000 paragraphs.
    const QString text = QString::fromUtf16(u"א\na\n").repeated(100000);
    const qsizetype paragraphs = with_joined_lines(text).count(u'\n') + 1;
    EXPECT_LE(paragraphs, PARAGRAPHS_OF_ANY_TEXT + text.size() / CHARACTERS_PER_PARAGRAPH + 2);  // and the last, empty
    // The lower bound matters too: without it, joining the whole text into one paragraph would
    // pass.
    EXPECT_GT(paragraphs, PARAGRAPHS_OF_ANY_TEXT);
}

// Each position of the shown form against the character of the original that it shows.
void expect_every_shown_character_found(const QString& original)
{
    const QString shown = shown_form(original);
    for (qsizetype at = 0; at < shown.size(); ++at) {
        // A hint is added to the shown form and stands for no character of the original, so there
        // is nothing to compare it with.
        if (shown[at] == BREAK_HINT)
            continue;
        const qsizetype found = original_offset(original, shown, at);
        // The offset is used as an index on the next line, so a wrong one has to end the check
        // here.
        ASSERT_LT(found, original.size()) << at;
        const QChar was = original[found];
        EXPECT_TRUE(was == shown[at] || (shown[at] == CONTROL_STAND_IN && was.category() == QChar::Other_Control) ||
                    (shown[at] == QChar::LineSeparator && was == u'\n'))
            << "shown position " << at << " found " << found;
    }
    // The end of the shown form is the end of the original, even where marks were left out at the
    // very end, as in the last text below.
    EXPECT_EQ(original_offset(original, shown, shown.size()), original.size());
}

TEST(OriginalOffset, FindsForEachShownCharacterTheOneItShows)
{
    const QString long_run = QString(LONGEST_UNHINTED_RUN + 300, u'x');
    // The text with control characters gives its length, since its NUL would otherwise end it
    // early. Others hold characters like those that the shown form adds, or put marks and hints
    // where they shift all later positions.
    const QString texts[] = {
        QStringLiteral("plain words\nand lines"),
        QString::fromUtf16(u"nul \u0000, escape \u001b, DEL \u007f, C1 \u0085", 29),
        long_run + QStringLiteral(" after"),
        long_run + QString(QChar(0x200B)) + long_run,
        QString(QChar(0xFFFD)) + QString(QChar(0x0007)) + long_run,
        QStringLiteral("e") + ACUTE.repeated(100) + QStringLiteral("x") + ACUTE.repeated(40),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.left(40).toStdString());
        expect_every_shown_character_found(text);
    }
}

TEST(OriginalOffset, GivesTheMarksLeftOutToTheCharacterBeforeThem)
{
    const QString original = QStringLiteral("e") + ACUTE.repeated(100) + QStringLiteral("x");
    const QString shown = shown_form(original);
    ASSERT_EQ(shown.size(), 2 + MARKS_SHOWN_PER_CHARACTER);
    // In the original the e is at 0, the accents are at 1 to 100 and the x is at 101. The shown x
    // therefore leads to 101, past the marks left out, and a range that ends before it takes them
    // in.
    EXPECT_EQ(original_offset(original, shown, 1 + MARKS_SHOWN_PER_CHARACTER), 101);
    EXPECT_EQ(original_offset(original, shown, 1), 1);
}

TEST(OriginalOffset, PutsAPositionBesideABreakHintBeforeTheCharacterAfterIt)
{
    const QString original = QString(LONGEST_UNHINTED_RUN + 2, u'x');
    const QString shown = shown_form(original);
    ASSERT_EQ(shown[LONGEST_UNHINTED_RUN], BREAK_HINT);
    // The hint takes up one position of the shown form. The positions before and after it both
    // lead to the same letter, and from there on the shown form runs one ahead of the original.
    EXPECT_EQ(original_offset(original, shown, LONGEST_UNHINTED_RUN), LONGEST_UNHINTED_RUN);
    EXPECT_EQ(original_offset(original, shown, LONGEST_UNHINTED_RUN + 1), LONGEST_UNHINTED_RUN);
    EXPECT_EQ(original_offset(original, shown, LONGEST_UNHINTED_RUN + 2), LONGEST_UNHINTED_RUN + 1);
}

}  // namespace
