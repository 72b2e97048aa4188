/*
 * Checks how a long text is cut into slices: after the last line end that fits, or, in a paragraph
 * longer than a slice, where the text may break. The helper slices_of walks through the text by
 * starting each call of slice_end where the previous one ended, and the tests compare the slices
 * or join them again. Whether a cut fell inside a paragraph is asked separately, from the text and
 * the offset of the cut.
 */
#include "app/rules/text_slices.h"

#include "tests/support/qt_printers.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <vector>

namespace {

QStringList slices_of(const QString& text)
{
    QStringList slices;
    // Each end has to lie beyond its start, or this loop would not finish. An empty text gives no
    // slices.
    for (qsizetype from = 0; from < text.size();) {
        const qsizetype end = slice_end(text, from);
        slices += text.sliced(from, end - from);
        from = end;
    }
    return slices;
}

QString line_of(qsizetype length)
{
    // The length includes the line end, so it must be at least 1: line_of(5) is four letters and a
    // newline.
    return QString(length - 1, u'x') + u'\n';
}

TEST(TextSlices, AShortTextIsOneSlice)
{
    for (const QString& text : {QStringLiteral("one line"), QStringLiteral("two\nlines\n"), QString(TEXT_SLICE_SIZE, u'x')})
        EXPECT_EQ(slices_of(text), QStringList{text});
}

TEST(TextSlices, SlicesEndAfterTheLastLineEndThatFits)
{
    const QString first = line_of(TEXT_SLICE_SIZE / 2).repeated(2);
    EXPECT_EQ(slices_of(first + QStringLiteral("next")), (QStringList{first, QStringLiteral("next")}));
    // One character is left free in the first slice, too few for the next line, so both remaining
    // lines go into the second.
    const QString almost = line_of(TEXT_SLICE_SIZE - 1);
    EXPECT_EQ(slices_of(almost + QStringLiteral("ab\ncd")), (QStringList{almost, QStringLiteral("ab\ncd")}));
}

struct LongParagraph {
    const char* name;
    QString text;
    // Where each piece but the last may end, as a test of the piece's text.
    bool (*good_end)(const QString& piece);
};

bool after_a_space(const QString& piece)
{
    return piece.endsWith(u' ');
}

bool anywhere(const QString&)
{
    return true;
}

// No character is cut from its accent, and no surrogate pair in two.
bool whole_clusters(const QString& piece)
{
    // A piece that ends in e has left the accent to the next piece; one that ends in a high
    // surrogate has left the other half.
    return !piece.back().isHighSurrogate() && !piece.endsWith(u'e');
}

TEST(TextSlices, AParagraphLongerThanASliceGoesInAsPiecesThatEndWhereItMayBreak)
{
    // The run of jamo is one single cluster, so no cut between clusters exists and any place will
    // do.
    const std::vector<LongParagraph> cases{
        {"words", QStringLiteral("word ").repeated(TEXT_SLICE_SIZE) + QStringLiteral("\nafter"), after_a_space},
        {"unbroken", QString(3 * TEXT_SLICE_SIZE + 5, u'x'), anywhere},
        {"accents", QStringLiteral("e\u0301").repeated(TEXT_SLICE_SIZE + 7), whole_clusters},
        {"astral", QStringLiteral("\U0001F989x").repeated(TEXT_SLICE_SIZE), whole_clusters},
        {"one_long_cluster", QString(3 * TEXT_SLICE_SIZE, QChar(0x1100)), anywhere},  // Hangul leading jamo
    };
    for (const LongParagraph& c : cases) {
        const QStringList slices = slices_of(c.text);
        EXPECT_EQ(slices.join(QString()), c.text) << c.name;
        // The shortest text, the accents, has 2 × TEXT_SLICE_SIZE + 14 characters, which is
        // already more than two slices hold.
        ASSERT_GE(slices.size(), 3) << c.name;
        qsizetype end = 0;
        // The last piece holds whatever remains and may be short or end anywhere, so it is left
        // out.
        for (const QString& slice : slices.first(slices.size() - 1)) {
            end += slice.size();
            EXPECT_LE(slice.size(), TEXT_SLICE_SIZE) << c.name;
            // Up to four characters may stay unused, because a word with its space is five long
            // and goes in whole.
            EXPECT_GT(slice.size(), TEXT_SLICE_SIZE - 5) << c.name << ": a piece as long as fits";
            EXPECT_TRUE(c.good_end(slice)) << c.name << " at " << end;
            EXPECT_TRUE(ends_within_paragraph(c.text, end)) << c.name << " at " << end;
        }
        EXPECT_FALSE(ends_within_paragraph(c.text, c.text.size())) << c.name;
    }
}

// The view shows only the first few marks of the run, on their letter.
TEST(TextSlices, ARunOfCombiningMarksLongerThanASliceGoesWhole)
{
    const QString marks = u'e' + QString(20 * TEXT_SLICE_SIZE, QChar(0x301));
    // The words before the run fill about half a slice. The first slice must end there, early,
    // because the marks cannot be parted from their letter; the run then makes an oversized slice
    // of its own.
    const QString text = QStringLiteral("x ").repeated(TEXT_SLICE_SIZE / 4) + marks + QStringLiteral(" after");
    const QStringList slices = slices_of(text);
    ASSERT_EQ(slices.size(), 3);
    EXPECT_EQ(slices[1], marks);
}

TEST(TextSlices, TheLineBeforeALongParagraphIsASliceOfItsOwn)
{
    // The first line has seven characters with its newline, so offset 7 is a paragraph's end and
    // not a cut inside one.
    const QString text = QStringLiteral("before\n") + QString(2 * TEXT_SLICE_SIZE, u'x');
    EXPECT_EQ(slices_of(text).front(), QStringLiteral("before\n"));
    EXPECT_FALSE(ends_within_paragraph(text, 7));
}

TEST(TextSlices, ManyShortLinesGoInWholeAndAsFullSlicesAsFit)
{
    const QString text = QStringLiteral("line\n").repeated(100000);
    const QStringList slices = slices_of(text);
    EXPECT_EQ(slices.join(QString()), text);
    for (const QString& slice : slices) {
        EXPECT_TRUE(slice.endsWith(u'\n'));
        EXPECT_LE(slice.size(), TEXT_SLICE_SIZE);
    }
    // A line is five characters long, so a slice with five or more to spare should have taken
    // another.
    for (const QString& slice : slices.first(slices.size() - 1))
        EXPECT_GT(slice.size(), TEXT_SLICE_SIZE - 5) << "a line more would not fit";
}

}  // namespace
