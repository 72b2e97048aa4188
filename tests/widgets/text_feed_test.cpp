/*
 * Checks that a text handed to replace_text() reaches the view in slices, over several turns of
 * the event loop, and ends up whole. A test calls replace_text(), usually runs
 * turns_until_complete(), and then looks at held(), the caret, the selection or the scroll bar;
 * looking earlier may show part of the text. A long paragraph is stored as several blocks, so
 * held() asks the feed for the text instead of reading the document, which would show extra
 * paragraph ends.
 */
#include "app/rules/break_hints.h"
#include "app/rules/text_slices.h"
#include "app/widgets/fonts.h"
#include "app/widgets/text_feed.h"
#include "app/widgets/text_view.h"
#include "tests/support/hostile_texts.h"
#include "tests/widgets/text_panel_fixture.h"
#include "tests/support/qt_printers.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

class TextFeedTest : public TextPanelTest {
protected:
    // Turns of the event loop until the view holds the whole text; how many it took.
    int turns_until_complete()
    {
        int turns = 0;
        // The cap ends the loop for a feed that does not complete, so the test goes on to fail at
        // its comparison instead of hanging.
        for (; !feed().complete() && turns < 100000; ++turns)
            QCoreApplication::processEvents();
        return turns;
    }
    // What the view holds, as copying it gives it.
    QString held() const { return feed().copied(0, view_->document()->characterCount() - 1); }
    const TextFeed& feed() const { return *TextFeed::find(view_); }
};

TEST_F(TextFeedTest, EveryHostileTextEndsUpWholeInTheView)
{
    std::vector<HostileText> cases = hostile_texts();
    // An ordinary text goes through the same view after the hostile ones, so replacing a hostile
    // text is covered too.
    cases.push_back({"ordinary", ordinary_text()});
    for (const HostileText& c : cases) {
        replace_text(view_, c.text);
        turns_until_complete();
        // EXPECT_TRUE on the comparison, not EXPECT_EQ, keeps a failure from printing two very
        // long texts; the name and the size are enough to find the case.
        EXPECT_TRUE(held() == c.text) << c.name << ": " << held().size() << " characters held";
    }
}

TEST_F(TextFeedTest, ATextOfManyLinesGoesInASliceAtATime)
{
    // 11 characters times 20000 lines makes 220000 characters.
    const QString text = QStringLiteral("short line\n").repeated(20000);
    replace_text(view_, text);
    int turns = 0;
    // The size is read again after each turn, so the difference below is what that single turn put
    // in.
    for (qsizetype before = held().size(); !feed().complete(); before = held().size(), ++turns) {
        // A text still going in is always a beginning of the whole, with nothing out of order.
        EXPECT_TRUE(text.startsWith(held()));
        QCoreApplication::processEvents();
        EXPECT_LE(held().size() - before, TEXT_SLICE_SIZE);
    }
    // A turn adds at most one slice, so the count of turns grows with the count of slices. The
    // division rounds down, leaving out a last partial slice.
    EXPECT_GE(turns, text.size() / TEXT_SLICE_SIZE);
    EXPECT_TRUE(held() == text) << held().size();
}

// Put in at once, before a panel being shown has its width, the view came to show a later piece at
// its top.
TEST_F(TextFeedTest, AFirstParagraphLongerThanASliceWaitsForLaterTurns)
{
    const QString text = QString(3 * TEXT_SLICE_SIZE, u'x') + QStringLiteral("\nend");
    replace_text(view_, text);
    // No event has run yet, so nothing of the long paragraph may be there. An empty document still
    // counts one character, its closing paragraph separator; held() takes it off, which makes the
    // range asked for 0 to 0.
    EXPECT_TRUE(held().isEmpty());
    turns_until_complete();
    EXPECT_TRUE(held() == text) << held().size();
}

// Laid out whole, the longest paragraphs would keep the window waiting for seconds.
TEST_F(TextFeedTest, ALongParagraphGoesInAPieceAtATimeAndIsCopiedWhole)
{
    // 13 slices in one paragraph: 5 characters times 2 slices give 10 with spaces to break at, and
    // 3 more have none.
    const QString paragraph = QStringLiteral("word ").repeated(2 * TEXT_SLICE_SIZE) + QString(3 * TEXT_SLICE_SIZE, u'x');
    const QString text = QStringLiteral("before\n") + paragraph + QStringLiteral("\nafter");
    replace_text(view_, text);
    for (qsizetype before = held().size(); !feed().complete(); before = held().size()) {
        QCoreApplication::processEvents();
        EXPECT_LE(held().size() - before, TEXT_SLICE_SIZE);
    }
    // A block holds at most about a slice, so the 13 slices need at least 13 blocks; with one
    // block for the paragraph there would be just 3 in all.
    EXPECT_GE(view_->document()->blockCount(), int(paragraph.size() / TEXT_SLICE_SIZE));

    // The clipboard must give back the original text, without the paragraph ends that part the
    // pieces in the document.
    view_->selectAll();
    view_->copy();
    EXPECT_TRUE(QGuiApplication::clipboard()->text() == text);
    // From within the first piece to within the second, across the paragraph end between them.
    const QTextBlock second = view_->document()->findBlockByNumber(2);
    // Block 0 is the line "before", block 1 the paragraph's first piece and block 2 its second.
    QTextCursor across(view_->document());
    across.setPosition(second.position() - 10);
    across.setPosition(second.position() + 10, QTextCursor::KeepAnchor);
    view_->setTextCursor(across);
    view_->copy();
    const QString copied = QGuiApplication::clipboard()->text();
    // The selection spans 20 positions, 10 on either side of the second piece's start. One of them
    // is the paragraph end between the pieces, which is not part of the text, so 19 characters are
    // copied.
    EXPECT_EQ(copied.size(), 19);
    EXPECT_FALSE(copied.contains(u'\n'));
}

TEST_F(TextFeedTest, ATextShowsFromItsStartWithTheCaretBeforeItsFirstCharacter)
{
    // The two texts differ, so the second pass is a real replacement. On the first pass the view
    // is empty and the bar keeps 500 within its range; on the second the view really is scrolled
    // down when the new text comes.
    for (const QString& text : {QStringLiteral("short line\n").repeated(20000), QStringLiteral("next\n").repeated(20000)}) {
        view_->verticalScrollBar()->setValue(500);
        replace_text(view_, text);
        turns_until_complete();
        EXPECT_EQ(view_->textCursor().position(), 0);
        EXPECT_EQ(view_->verticalScrollBar()->value(), 0);
    }
}

TEST_F(TextFeedTest, ShowingTheShownTextAgainKeepsTheSelectionAndTheScrollPosition)
{
    const QString text = QStringLiteral("short line\n").repeated(20000);
    replace_text(view_, text);
    turns_until_complete();
    QTextCursor selection(view_->document());
    selection.setPosition(100);
    selection.setPosition(200, QTextCursor::KeepAnchor);
    view_->setTextCursor(selection);
    view_->verticalScrollBar()->setValue(5000);

    // detach() gives the copy a buffer of its own, so the text has to be recognised by its content
    // and not by shared data.
    QString copy = text;
    copy.detach();
    replace_text(view_, copy);
    turns_until_complete();
    EXPECT_EQ(view_->textCursor().selectionStart(), 100);
    EXPECT_EQ(view_->textCursor().selectionEnd(), 200);
    EXPECT_EQ(view_->verticalScrollBar()->value(), 5000);
}

TEST_F(TextFeedTest, ANewTextReplacesOneStillGoingIn)
{
    replace_text(view_, QStringLiteral("short line\n").repeated(20000));
    // One turn leaves the first text partly in, with slices still to come.
    QCoreApplication::processEvents();
    replace_text(view_, QStringLiteral("the next page"));
    turns_until_complete();
    // Slices of the first text that were still waiting would turn up during these extra turns.
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(held(), QStringLiteral("the next page"));
}

// The first visual lines of a line far wider than the view, dragged over with the mouse.
TEST_F(TextFeedTest, DraggingOverALongLineSelectsWhatItShows)
{
    const QString text = hostile_texts().front().text;
    replace_text(view_, text);
    turns_until_complete();
    const QTextLayout* layout = view_->document()->firstBlock().layout();
    ASSERT_GT(layout->lineCount(), 100);
    const QPoint start(view_->cursorRect(QTextCursor(view_->document())).center());
    // Two line heights below the first line is the third visual line, number 2, close to its right
    // edge.
    const QPoint end(view_->viewport()->width() - 2, start.y() + 2 * int(layout->lineAt(0).height()));
    QTest::mousePress(view_->viewport(), Qt::LeftButton, {}, start);
    QTest::mouseMove(view_->viewport(), end);
    QTest::mouseRelease(view_->viewport(), Qt::LeftButton, {}, end);
    const int to = view_->cursorForPosition(end).position();
    EXPECT_EQ(layout->lineForTextPosition(to).lineNumber(), 2);
    // Break hints are removed from both sides, since they may stand in the document without being
    // part of what the reader selects.
    const QString selected = view_->textCursor().selectedText().remove(BREAK_HINT);
    EXPECT_TRUE(selected == view_->toPlainText().left(to).remove(BREAK_HINT)) << selected.toStdString();
}

TEST_F(TextFeedTest, ScrollingToTheEndOfALongLineShowsItsLastVisualLine)
{
    replace_text(view_, hostile_texts().front().text);
    turns_until_complete();
    QScrollBar* bar = view_->verticalScrollBar();
    bar->setValue(bar->maximum());
    const QTextBlock last = view_->document()->lastBlock();
    // A point 4 pixels above the bottom edge falls on the last line shown. The position found
    // counts from the start of the document, while the layout counts from the start of its block,
    // hence the subtraction below.
    const int bottom = view_->cursorForPosition(QPoint(2, view_->viewport()->height() - 4)).position();
    // With a position before the last block the subtraction would be negative, so the test stops
    // here.
    ASSERT_GE(bottom, last.position());
    EXPECT_EQ(last.layout()->lineForTextPosition(bottom - last.position()).lineNumber(), last.layout()->lineCount() - 1);
}

}  // namespace
