#include "app/rules/text_slices.h"
#include "app/widgets/text_feed.h"
#include "tests/support/qt_printers.h"
#include "tests/widgets/text_panel_fixture.h"

#include <QCoreApplication>
#include <QFile>

#include <sys/resource.h>

namespace {

class TextFeedMemoryTest : public TextPanelTest {
protected:
    void turn_until_complete()
    {
        for (int turns = 0; !feed().complete() && turns < 100000; ++turns)
            QCoreApplication::processEvents();
    }
    TextFeed& feed() { return TextFeed::of(view_); }
    bool holds_nothing() const { return view_->document()->characterCount() == 1; }
};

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
