/*
 * Checks which keys turn pages, and where they must not: before an episode is open, on the menu,
 * in the log window and in a text panel that has the focus. The fixture's key() sends to the
 * focused widget, so a click beforehand decides whether the panel or the window sees a key first.
 */
#include "tests/widgets/viewer_input_fixture.h"
#include "viewer/pictures/picture_pipeline.h"

#include <QTest>

namespace {

TEST_F(ViewerInput, KeysTurnPagesOnTheViewerScreen)
{
    // Page indexes before and after the key. Several cases start at an end of the episode, where
    // the page must stay: PageDown on 3 stays on 3.
    const struct {
        Qt::Key key;
        int from;
        int to;
    } cases[] = {
        {Qt::Key_Home, 2, 0}, {Qt::Key_Home, 0, 0},         {Qt::Key_End, 1, 3},      {Qt::Key_End, 3, 3},
        {Qt::Key_PageDown, 1, 2}, {Qt::Key_PageDown, 3, 3}, {Qt::Key_PageUp, 2, 1},   {Qt::Key_PageUp, 0, 0},
        {Qt::Key_Right, 1, 2},    {Qt::Key_Left, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString() + " from " + std::to_string(c.from));
        open_at(c.from);
        key(c.key);
        EXPECT_EQ(app().page_index, c.to);
        // The index counts from 0 and the label from 1, so index 2 reads "Page 3/4".
        EXPECT_EQ(app().page_label->text(), QStringLiteral("Orvel 1 — Page %1/4").arg(c.to + 1));
    }
}

TEST_F(ViewerInput, NewWaysToTurnDoNothingBeforeOpeningOnTheMenuOrFromTheLogWindow)
{
    const struct {
        const char* what;
        std::function<void()> act;
    } ways[] = {
        {"Home", [this] { key(Qt::Key_Home); }},
        {"End", [this] { key(Qt::Key_End); }},
        {"PageDown", [this] { key(Qt::Key_PageDown); }},
        {"PageUp", [this] { key(Qt::Key_PageUp); }},
        {"forward button", [this] { side_button(app().menu_frame, Qt::ForwardButton); }},
        {"back button", [this] { side_button(app().menu_frame, Qt::BackButton); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        // The round before left an episode open, while the first check needs a window without
        // pages; the window is then shown and activated afresh.
        use_picture_loader({});
        app().show();
        activate(&app());
        way.act();
        EXPECT_TRUE(app().pages.empty()) << "before an episode is open";
        // Page 1 has neighbours on both sides, so a turn either way, or a jump to either end,
        // would change the index.
        open_at(1);
        app().show_menu();
        way.act();
        EXPECT_EQ(app().page_index, 1) << "on the menu";
        EXPECT_TRUE(laid_out(app().menu_frame));
    }
    open_at(1);
    app().show_log_window();
    QWidget* log_window = app().log_window;
    activate(log_window);
    // F11 and Escape go along to show that the log window's keys neither make the main window
    // fullscreen nor take it to the menu.
    for (Qt::Key pressed : {Qt::Key_Home, Qt::Key_End, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_F11, Qt::Key_Escape})
        QTest::keyClick(log_window->focusWidget() ? log_window->focusWidget() : log_window, pressed);
    QTest::mouseClick(log_window, Qt::ForwardButton);
    EXPECT_EQ(app().page_index, 1) << "keys in the log window";
    EXPECT_FALSE(app().isFullScreen());
    EXPECT_TRUE(laid_out(app().viewer_frame));
}

TEST_F(ViewerInput, AClickedTextPanelTakesTheFocusAndScrollsWithThePageKeysAndTheWheel)
{
    open_at(0);
    QPlainTextEdit* text = app().left_text;
    ASSERT_TRUE(text->isVisible());
    QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(QApplication::focusWidget(), text);
    QScrollBar* scroll = text->verticalScrollBar();
    // Without a range to scroll, the checks below would fail for a reason that has nothing to do
    // with the keys.
    ASSERT_GT(scroll->maximum(), 0);
    key(Qt::Key_PageDown);
    EXPECT_GT(scroll->value(), 0) << "PageDown scrolls the text";
    EXPECT_EQ(app().page_index, 0) << "and turns no page";
    // PageUp is compared with this value and not with 0, as it need not get back to the very top.
    const int after_page_down = scroll->value();
    key(Qt::Key_PageUp);
    EXPECT_LT(scroll->value(), after_page_down);
    wheel(text->viewport(), -120);
    EXPECT_GT(scroll->value(), 0) << "the wheel scrolls it";
    EXPECT_EQ(app().page_index, 0);

    // Left, Right and Escape act as ever, and so do Home and End.
    key(Qt::Key_Right);
    EXPECT_EQ(app().page_index, 1);
    key(Qt::Key_Left);
    EXPECT_EQ(app().page_index, 0);
    // Clicked again so that End goes to the panel, since key() follows the focus.
    QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    key(Qt::Key_End);
    EXPECT_EQ(app().page_index, 3);
    // End left the last page open; the long text belongs to page 0.
    open_at(0);
    QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    key(Qt::Key_Escape);
    EXPECT_TRUE(laid_out(app().menu_frame));
}

}  // namespace
