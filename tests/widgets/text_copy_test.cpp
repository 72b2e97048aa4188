#include "app/rules/bounded_marks.h"
#include "app/rules/break_hints.h"
#include "app/rules/text_slices.h"
#include "app/widgets/fonts.h"
#include "app/widgets/text_feed.h"
#include "app/widgets/text_view.h"
#include "tests/support/qt_printers.h"
#include "tests/widgets/text_panel_fixture.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

const QString ACUTE = QString(QChar(0x0301));

// In a window that has the focus.
class TextCopyTest : public TextPanelTest {
protected:
    TextCopyTest()
    {
        panel_.activateWindow();
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and
        // cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&panel_));
    }

    void show_whole(const QString& text)
    {
        replace_text(view_, text);
        // The feed moves on only while events are processed. The limit on turns makes a feed that
        // never completes end in a failed check instead of a hang.
        for (int turns = 0; !TextFeed::find(view_)->complete() && turns < 100000; ++turns)
            QCoreApplication::processEvents();
    }
    QString clipboard() const { return QGuiApplication::clipboard()->text(); }
};

struct CopyCase {
    const char* what;
    QString text;
};

std::vector<CopyCase> copy_cases()
{
    // Three times the longest run left without a hint, so the view has to add hints of its own
    // beside the ZWSP that belongs to the file.
    const QString run(LONGEST_UNHINTED_RUN * 3, u'x');
    // The first text needs its length given, since fromUtf16 would otherwise stop at the U+0000
    // after four characters.
    return {
        {"control characters", QString::fromUtf16(u"NUL \u0000 BEL \u0007 ESC \u001b DEL \u007f NEL \u0085 tab \t end", 40)},
        {"hinted runs around the file's own ZWSP and U+FFFD",
         run + QString(QChar(0x200B)) + run + QString(QChar(0xFFFD)) + QString(QChar(0x0001)) + run},
        {"300,000 combining marks", QStringLiteral("e") + ACUTE.repeated(300000) + QStringLiteral(" after\n")},
        {"a paragraph of pieces", QStringLiteral("word ").repeated(3 * TEXT_SLICE_SIZE) + QStringLiteral("\nend")},
        {"many empty and short lines", QStringLiteral("\n\na\n").repeated(30000)},
        {"right-to-left and left-to-right lines",
         QString::fromUtf16(u"שלום עולם\nhello\n\nمرحبا\n123\nשלום\n").repeated(3000)},
    };
}

TEST_F(TextCopyTest, ClickCtrlACtrlCCopiesTheTextAsGiven)
{
    for (const CopyCase& c : copy_cases()) {
        show_whole(c.text);
        // Otherwise a copy that did nothing could leave the text of an earlier case to be
        // compared.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(view_->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        ASSERT_TRUE(view_->hasFocus()) << "a click gives the view the keyboard focus";
        QTest::keyClick(view_, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(view_, Qt::Key_C, Qt::ControlModifier);
        // Compared inside EXPECT_TRUE, so that a failure prints two sizes and not hundreds of
        // thousands of characters.
        EXPECT_TRUE(clipboard() == c.text) << c.what << ": " << clipboard().size() << " of " << c.text.size();
    }
}

void drag(QPlainTextEdit* view, QPoint from, QPoint to)
{
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view->viewport(), to);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
}

TEST_F(TextCopyTest, DraggingOverHintsAndStandInsCopiesTheCharactersTheyStandFor)
{
    const QString text = QString(LONGEST_UNHINTED_RUN * 4, QChar(0));
    show_whole(text);
    const QTextLayout* layout = view_->document()->firstBlock().layout();
    const QPoint start = view_->cursorRect(QTextCursor(view_->document())).center();
    drag(view_, start, QPoint(view_->viewport()->width() - 2, view_->viewport()->height() - 2 * int(layout->lineAt(0).height())));
    const int shown = int(view_->textCursor().selectedText().remove(BREAK_HINT).size());
    // More than one unhinted run was selected, so the drag did cross a hint.
    ASSERT_GT(shown, LONGEST_UNHINTED_RUN);
    EXPECT_TRUE(clipboard() == QString(shown, QChar(0))) << clipboard().size() << " copied, " << shown << " shown";
}

TEST_F(TextCopyTest, DraggingOverALetterWithItsMarksCopiesEveryMark)
{
    const QString text = QStringLiteral("e") + ACUTE.repeated(300000) + QStringLiteral("\nafter");
    show_whole(text);
    const QTextBlock first = view_->document()->firstBlock();
    // The 2 stands for the letter and the paragraph separator, which length() includes.
    EXPECT_EQ(first.length(), 2 + MARKS_SHOWN_PER_CHARACTER) << "the view shows a bounded number of marks";
    const QPoint start = view_->cursorRect(QTextCursor(view_->document())).center();
    const QPoint below(view_->viewport()->width() - 2, start.y() + 6 * view_->fontMetrics().height());
    // Starts at x = 1, left of the letter's middle, so that the letter itself is selected too.
    drag(view_, start - QPoint(start.x() - 1, 0), below);
    // The letter and its 300000 marks make 300001 characters. Only the start is compared, as the
    // drag may run on into the next paragraph.
    EXPECT_TRUE(clipboard().startsWith(text.left(300001))) << clipboard().size();
}

TEST_F(TextCopyTest, EachParagraphIsLaidOutAndAlignedInItsOwnDirection)
{
    show_whole(QString::fromUtf16(u"שלום עולם\nhello world\nمرحبا بالعالم\n"));
    // Painting makes the view lay out the visible paragraphs, whose lines are read below.
    view_->viewport()->repaint();
    const struct {
        int block;
        Qt::LayoutDirection direction;
    } expected[] = {{0, Qt::RightToLeft}, {1, Qt::LeftToRight}, {2, Qt::RightToLeft}};
    const qreal width = view_->viewport()->width();
    for (const auto& e : expected) {
        const QTextBlock block = view_->document()->findBlockByNumber(e.block);
        SCOPED_TRACE(block.text().toStdString());
        EXPECT_EQ(block.textDirection(), e.direction);
        ASSERT_GT(block.layout()->lineCount(), 0);
        const QTextLine line = block.layout()->lineAt(0);
        // naturalTextRect() covers only the text itself, so its left edge is the empty space
        // before a short line.
        const qreal left_gap = line.naturalTextRect().left();
        if (e.direction == Qt::RightToLeft)
            EXPECT_GT(left_gap, width / 3) << "flush right";
        else
            EXPECT_LT(left_gap, 8) << "flush left";
    }
}

TEST_F(TextCopyTest, MillionsOfShortLinesMakeAFewHundredParagraphs)
{
    for (const QString& text : {QStringLiteral("\n").repeated(1000000), QStringLiteral("a\n").repeated(500000)}) {
        show_whole(text);
        // A paragraph for each line would give 500000 or more; the bound allows four for each
        // slice of text.
        EXPECT_LT(view_->document()->blockCount(), 4 * text.size() / TEXT_SLICE_SIZE);
    }
    show_whole(QStringLiteral("a\n\nb\n"));
    const QTextBlock first = view_->document()->firstBlock();
    view_->viewport()->repaint();
    // The lines "a", "" and "b" share one paragraph, yet each keeps a line of its own in the
    // layout.
    EXPECT_EQ(first.layout()->lineCount(), 3) << "every line of the file is a line on screen";
}

}  // namespace
