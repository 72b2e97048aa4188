#include "tests/support/viewer_test_support.h"

#include <QApplication>
#include <QFrame>
#include <QGraphicsView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <functional>

namespace {

const QString kOrvel1 = QStringLiteral("Orvel 1");

// The keys and the mouse on a shown, active window with a four-page episode open.
class ViewerKeys : public ViewerWindowTest {
protected:
    ViewerKeys()
    {
        for (const char* name : {"1-1.png", "1-3.png", "1-5.png", "1-7.png"})
            write_png(episode("Orvel 1") / name, {40, 30});
        QString long_text;
        for (int line = 0; line < 400; ++line)
            long_text += QStringLiteral("A line of the companion text, number %1.\n").arg(line);
        write_file(episode("Orvel 1") / "1-1.txt", long_text.toUtf8());
        app().resize(1000, 600);
        app().show();
        activate(&app());
    }
    static void activate(QWidget* window)
    {
        // The offscreen platform does not move activation by itself.
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    void open_at(int index)
    {
        app().open_folder(kOrvel1);
        for (int step = 0; step < index; ++step)
            app().next_page();
        ASSERT_EQ(app().page_index, index);
    }
    void key(Qt::Key key)
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == &app() ? focus : &app(), key);
    }
    void wheel(QWidget* over, int angle)
    {
        const QPointF at(over->width() / 2.0, over->height() / 2.0);
        QWheelEvent event(at, over->mapToGlobal(at), QPoint(0, angle / 8), QPoint(0, angle), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &event);
    }
    void side_button(QWidget* on, Qt::MouseButton button) { QTest::mouseClick(on, button, {}, QPoint(5, 5)); }
};

TEST_F(ViewerKeys, KeysTurnPagesOnTheViewerScreen)
{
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
        EXPECT_EQ(app().page_label->text(), QStringLiteral("Orvel 1 — Page %1/4").arg(c.to + 1));
    }
}

TEST_F(ViewerKeys, NewWaysToTurnDoNothingBeforeOpeningOnTheMenuOrFromTheLogWindow)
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
        use_picture_loader({});
        app().show();
        activate(&app());
        way.act();
        EXPECT_TRUE(app().pages.empty()) << "before an episode is open";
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
    for (Qt::Key pressed : {Qt::Key_Home, Qt::Key_End, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_F11, Qt::Key_Escape})
        QTest::keyClick(log_window->focusWidget() ? log_window->focusWidget() : log_window, pressed);
    QTest::mouseClick(log_window, Qt::ForwardButton);
    EXPECT_EQ(app().page_index, 1) << "keys in the log window";
    EXPECT_FALSE(app().isFullScreen());
    EXPECT_TRUE(laid_out(app().viewer_frame));
}

TEST_F(ViewerKeys, OneWheelNotchOverThePageTurnsOnePage)
{
    const struct {
        const char* what;
        std::vector<int> angles;  // negative: towards the reader
        int to;
    } cases[] = {
        {"a notch down", {-120}, 2},
        {"a notch up", {120}, 0},
        {"a notch in touchpad pieces", {-40, -40, -40}, 2},
        {"less than a notch", {-40, -70}, 1},
        {"a notch and a half, one page", {-60, -60, -60}, 2},
        {"wavering", {-100, 100, -100}, 1},
        {"two notches", {-120, -120}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        use_picture_loader({});
        app().show();
        activate(&app());
        open_at(1);
        for (const int angle : c.angles)
            wheel(app().canvas->viewport(), angle);
        EXPECT_EQ(app().page_index, c.to);
    }
}

TEST_F(ViewerKeys, TheMouseSideButtonsTurnBackAndForwardAnywhereOnTheViewerScreen)
{
    open_at(1);
    side_button(app().canvas->viewport(), Qt::ForwardButton);
    EXPECT_EQ(app().page_index, 2);
    side_button(app().page_label, Qt::BackButton);
    EXPECT_EQ(app().page_index, 1);
    side_button(app().prev_btn, Qt::BackButton);
    EXPECT_EQ(app().page_index, 0);
}

TEST_F(ViewerKeys, AClickedTextPanelTakesTheFocusAndScrollsWithThePageKeysAndTheWheel)
{
    open_at(0);
    QPlainTextEdit* text = app().left_text;
    ASSERT_TRUE(text->isVisible());
    QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(QApplication::focusWidget(), text);
    QScrollBar* scroll = text->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 0);
    key(Qt::Key_PageDown);
    EXPECT_GT(scroll->value(), 0) << "PageDown scrolls the text";
    EXPECT_EQ(app().page_index, 0) << "and turns no page";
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
    QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    key(Qt::Key_End);
    EXPECT_EQ(app().page_index, 3);
    open_at(0);
    QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    key(Qt::Key_Escape);
    EXPECT_TRUE(laid_out(app().menu_frame));
}

TEST_F(ViewerKeys, F11AndADoubleClickOnThePageToggleFullscreenAndEscapeLeavesItOnlyOnTheMenu)
{
    key(Qt::Key_Escape);
    EXPECT_FALSE(app().isFullScreen()) << "Escape on the menu in a window changes nothing";
    EXPECT_TRUE(laid_out(app().menu_frame));
    key(Qt::Key_F11);
    EXPECT_TRUE(app().isFullScreen()) << "F11 on the menu";
    key(Qt::Key_F11);
    EXPECT_FALSE(app().isFullScreen());

    open_at(1);
    QTest::mouseDClick(app().canvas->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(app().isFullScreen()) << "a double-click on the page";
    EXPECT_EQ(app().page_index, 1);
    QWidget* top_bar = app().findChild<QFrame*>(QStringLiteral("top_bar"));
    EXPECT_TRUE(top_bar->isVisible()) << "the top bar stays";
    key(Qt::Key_Escape);
    EXPECT_TRUE(laid_out(app().menu_frame));
    EXPECT_TRUE(app().isFullScreen()) << "Escape in the viewer goes back to the menu, still fullscreen";
    key(Qt::Key_Escape);
    EXPECT_FALSE(app().isFullScreen()) << "Escape on the menu leaves fullscreen";
    EXPECT_TRUE(laid_out(app().menu_frame));
    open_at(0);
    QTest::mouseDClick(app().canvas->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseDClick(app().canvas->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(app().isFullScreen()) << "a second double-click";
}

}  // namespace
