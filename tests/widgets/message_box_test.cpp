/*
 * Shows real warning boxes and checks that they fit the screen, can be closed with Return and
 * scroll their text only when it is too tall. Showing a box holds up the caller until it is
 * closed, so a polling timer finds the box from inside its event loop, records what it sees in a
 * `SeenBox` and presses Return. The tests then compare that record for a short list of names and
 * for a very long one.
 */
#include "app/widgets/message_box.h"

#include "app/widgets/text_feed.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// What the reader saw of the box, looked at while it was up and then closed with the Return key.
struct SeenBox {
    bool fits_screen = false;
    bool button_on_screen = false;
    bool button_is_default = false;
    QString box_text;
    QString scrolling_text;  // empty when the box shows its text in the plain way
    bool closed_by_return = false;
};

SeenBox look_at_box_then_press_return(QMessageBox& box)
{
    SeenBox seen;
    const QRect screen = box.screen()->availableGeometry();
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    seen.fits_screen = screen.contains(box.frameGeometry());
    seen.button_on_screen = ok && ok->isVisible() && screen.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size()));
    seen.button_is_default = ok && box.defaultButton() == ok;
    seen.box_text = box.text();
    // No visible view means that the box shows its text plainly, and `scrolling_text` stays empty.
    if (auto* view = box.findChild<QPlainTextEdit*>(QStringLiteral("message_text")); view && view->isVisible()) {
        // A long text goes in over a few turns of the event loop, while the box already answers.
        const QDeadlineTimer deadline(10000);
        // The deadline keeps a feed that never completes from hanging the test; the comparison of
        // texts then fails instead.
        while (!TextFeed::of(view).complete() && !deadline.hasExpired())
            QCoreApplication::processEvents();
        seen.scrolling_text = view->toPlainText();
    }
    QTest::keyClick(&box, Qt::Key_Return);
    seen.closed_by_return = !box.isVisible();
    return seen;
}

// Returns only after the box has closed, with `seen` filled in by the timer in the meantime.
SeenBox show_and_look(const QString& text)
{
    SeenBox seen;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
            // Stopped first, because looking at the box runs the event loop, and another timeout
            // would start a second look inside the first.
            poll.stop();
            seen = look_at_box_then_press_return(*box);
        }
    });
    poll.start();
    show_message_box(nullptr, QMessageBox::Warning, QStringLiteral("Ignored files"), text);
    return seen;
}

QString many_names(int count)
{
    QStringList names;
    // Only even second numbers: a count of 2 gives 1-2.png and 1-4.png.
    for (int n = 1; n <= count; ++n)
        names << QStringLiteral("1-%1.png").arg(2 * n);
    return QStringLiteral("The following files were ignored because their second number is even.\n"
                          "Each file must start on an odd page (e.g. 1-1.png, 1-3.png):\n\n")
           + names.join(QLatin1Char('\n'));
}

TEST(MessageBox, StaysOnTheScreenWithItsButtonReachableHoweverLongTheText)
{
    for (const int count : {2, 20000}) {
        SCOPED_TRACE(count);
        const QString text = many_names(count);
        const SeenBox seen = show_and_look(text);
        EXPECT_TRUE(seen.fits_screen);
        EXPECT_TRUE(seen.button_on_screen);
        EXPECT_TRUE(seen.button_is_default);
        EXPECT_TRUE(seen.closed_by_return);
        EXPECT_EQ(seen.box_text, text);
    }
}

TEST(MessageBox, OnlyATextTooTallForTheScreenScrolls)
{
    EXPECT_EQ(show_and_look(many_names(2)).scrolling_text, QString());
    const QString tall = many_names(20000);
    EXPECT_EQ(show_and_look(tall).scrolling_text, tall);
}

}  // namespace
