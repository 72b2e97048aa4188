#include "app/rules/text_slices.h"

#include "tests/support/qt_printers.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

QStringList slices_of(const QString& text)
{
    QStringList slices;
    for (qsizetype from = 0; from < text.size();) {
        const qsizetype end = slice_end(text, from);
        slices += text.sliced(from, end - from);
        from = end;
    }
    return slices;
}

QString line_of(qsizetype length)
{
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
    const QString almost = line_of(TEXT_SLICE_SIZE - 1);
    EXPECT_EQ(slices_of(almost + QStringLiteral("ab\ncd")), (QStringList{almost, QStringLiteral("ab\ncd")}));
}

TEST(TextSlices, AParagraphLongerThanASliceIsASliceOfItsOwn)
{
    const QString before = QStringLiteral("before\n");
    const QString paragraph = line_of(3 * TEXT_SLICE_SIZE);
    const QString after = QStringLiteral("after");
    EXPECT_EQ(slices_of(before + paragraph + after), (QStringList{before, paragraph, after}));
    const QString unended = QString(2 * TEXT_SLICE_SIZE, u'x');
    EXPECT_EQ(slices_of(unended), QStringList{unended});
    EXPECT_EQ(slices_of(before + unended), (QStringList{before, unended}));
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
    for (const QString& slice : slices.first(slices.size() - 1))
        EXPECT_GT(slice.size(), TEXT_SLICE_SIZE - 5) << "a line more would not fit";
}

}  // namespace
