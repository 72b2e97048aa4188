#include "app/rules/text_slices.h"
#include "app/widgets/text_feed.h"
#include "tests/support/hostile_texts.h"
#include "tests/support/qt_printers.h"
#include "tests/widgets/text_panel_fixture.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFile>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <sys/resource.h>

namespace {

class TextFeedMemoryTest : public TextPanelTest {
protected:
    void turn_until_complete()
    {
        for (int turns = 0; !feed().complete() && turns < 100000; ++turns)
            QCoreApplication::processEvents();
    }
    // Turns enough for the view to settle once the text is in, as after a change of width.
    static void turn_a_while()
    {
        for (int turn = 0; turn < 200; ++turn)
            QCoreApplication::processEvents();
    }
    TextFeed& feed() { return TextFeed::of(view_); }
    bool holds_nothing() const { return view_->document()->characterCount() == 1; }
    int laid_out_paragraphs() const
    {
        int laid_out = 0;
        for (QTextBlock block = view_->document()->firstBlock(); block.isValid(); block = block.next())
            laid_out += block.layout()->lineCount() > 0;
        return laid_out;
    }
    // The scroll bar's range once the view has laid out every paragraph, as scrolling past each does.
    int maximum_when_all_laid_out() const
    {
        QAbstractTextDocumentLayout* layout = view_->document()->documentLayout();
        for (QTextBlock block = view_->document()->firstBlock(); block.isValid(); block = block.next())
            layout->blockBoundingRect(block);
        return view_->verticalScrollBar()->maximum();
    }
};

// Millions of lines keep a layout of their lines only where a reader sees them: on the first page,
// the last and where the scroll bar is taken to, which shows the lines it says.
TEST_F(TextFeedMemoryTest, ALongTextIsLaidOutOnlyWhereItIsSeen)
{
    replace_text(view_, QStringLiteral("\n").repeated(40 * TEXT_SLICE_SIZE));
    turn_until_complete();
    turn_a_while();
    EXPECT_GE(view_->document()->blockCount(), 40);
    EXPECT_LE(laid_out_paragraphs(), 4);

    QScrollBar* bar = view_->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    view_->viewport()->repaint();
    // The view finds its way down from the first page through a page or two of paragraphs.
    EXPECT_LE(laid_out_paragraphs(), 8);
    EXPECT_EQ(view_->cursorForPosition(QPoint(2, 2)).position(), bar->value()) << "each empty line is a character";
}

// Whichever paragraphs the view has laid out, the scroll bar counts the lines of all of them, also
// once the view has become narrower or wider.
TEST_F(TextFeedMemoryTest, TheScrollBarCountsTheLinesOfParagraphsNotYetSeenAtEachWidth)
{
    const std::vector<HostileText> cases{
        {"empty_lines", QStringLiteral("\n").repeated(20 * TEXT_SLICE_SIZE)},
        {"letter_lines", QStringLiteral("a\n").repeated(10 * TEXT_SLICE_SIZE)},
        {"wrapped_paragraphs", (QStringLiteral("word ").repeated(100) + u'\n').repeated(TEXT_SLICE_SIZE / 50)},
        {"both_directions", QStringLiteral("line\n\u05e9\u05dc\u05d5\u05dd\n").repeated(TEXT_SLICE_SIZE / 2)},
    };
    for (const HostileText& c : cases) {
        view_->resize(320, 600);
        replace_text(view_, c.text);
        turn_until_complete();
        for (const int width : {320, 200, 420}) {
            view_->resize(width, 600);
            turn_a_while();
            const int counted = view_->verticalScrollBar()->maximum();
            EXPECT_EQ(counted, maximum_when_all_laid_out()) << c.name << " at " << width << " pixels";
        }
    }
}

TEST_F(TextFeedMemoryTest, AHiddenViewLetsALongTextGoAndTakesItBackWhenShown)
{
    const QString text = QStringLiteral("\n").repeated(40 * TEXT_SLICE_SIZE);
    replace_text(view_, text);
    turn_until_complete();
    view_->hide();
    EXPECT_TRUE(holds_nothing());
    view_->show();
    turn_until_complete();
    EXPECT_TRUE(feed().copied(0, view_->document()->characterCount() - 1) == text);

    replace_text(view_, QStringLiteral("short"));
    view_->hide();
    view_->show();
    EXPECT_EQ(view_->toPlainText(), QStringLiteral("short")) << "a short text stays";
}

// The address space a process has taken so far.
rlim_t address_space_in_use()
{
    QFile status(QStringLiteral("/proc/self/status"));
    EXPECT_TRUE(status.open(QIODevice::ReadOnly));
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:"))
            return rlim_t(line.mid(7).trimmed().split(' ').front().toLongLong()) * 1024;
    }
    return 0;
}

TEST_F(TextFeedMemoryTest, WhereMemoryRunsOutTheViewKeepsWhatItHoldsAndTheFeedSaysSo)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's allocator ends the process where memory runs out";
#endif
    QStringList logged;
    feed().report_failures_to([&](const QString& line) { logged.append(line); });
    const QString text = QStringLiteral("line\n").repeated(4 * TEXT_SLICE_SIZE);
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &before), 0);
    rlimit tight = before;
    tight.rlim_cur = address_space_in_use() + 4 * 1024 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    replace_text(view_, text);
    for (int turn = 0; turn < 20; ++turn)
        QCoreApplication::processEvents();
    ASSERT_EQ(setrlimit(RLIMIT_AS, &before), 0);

    EXPECT_FALSE(feed().complete());
    EXPECT_TRUE(holds_nothing());
    EXPECT_EQ(logged, QStringList{QStringLiteral("[Render] Text shown in part: out of memory after 0 of %1 characters.")
                                      .arg(text.size())});
    view_->hide();
    view_->show();
    turn_until_complete();
    EXPECT_TRUE(feed().complete()) << "shown anew, it tries again";
}

}  // namespace
