#include "tests/e2e/e2e_support.h"
#include "tests/e2e/screen_grabber.h"
#include "tests/e2e/tiny_window_manager.h"
#include "tests/support/png_fixtures.h"
#include "tests/support/test_support.h"

#include <QThread>
#include <gtest/gtest.h>

#include <optional>

namespace fs = std::filesystem;

namespace {

const QString kTitle = QStringLiteral("Tarnwhistle Orvel Viewer");
const QRgb kBox = qRgb(0x11, 0x11, 0x11);
constexpr QSize kScreen(1280, 800);
constexpr QSize kWindow(880, 600);
constexpr int kMenu = -1;
const Rgba kPages[] = {{200, 40, 40, 255}, {40, 200, 40, 255}, {40, 40, 200, 255}, {200, 200, 40, 255}};

// One run of the viewer under a window manager, driven by keys and the mouse as a reader would.
class ViewerInputEndToEnd : public ::testing::Test {
protected:
    ViewerInputEndToEnd() : display_(kScreen), wm_(display_), grabber_(display_.name())
    {
        make_episode_folders(base_.path());
        for (int page = 0; page < 4; ++page) {
            const Rgba colour = kPages[page];
            save_png(rgb_picture(300, 200, [colour](int, int) { return colour; }),
                     base_ / "Orvel 1" / ("1-" + std::to_string(2 * page + 1) + ".png"));
        }
        QByteArray text;
        for (int line = 0; line < 300; ++line)
            text += "Line " + QByteArray::number(line) + " of a companion text long enough to scroll.\n";
        write_file(base_ / "Orvel 1" / "1-1.txt", text);
    }

    QImage shot() { return grabber_.grab(display_.window_geometry(window_)); }
    // The page shown (1 to 4): the colour at the middle of its dark box; kMenu where no box is shown.
    int page_shown()
    {
        const QImage image = shot();
        QRect box;
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == kBox) {
                    box |= QRect(x, y, 1, 1);
                    ++dark;
                }
        // The menu's text has a few pixels of the box's colour in its edges.
        if (dark < 10000)
            return kMenu;
        const QRgb middle = image.pixel(box.center());
        for (int page = 0; page < 4; ++page)
            if (middle == qRgb(kPages[page][0], kPages[page][1], kPages[page][2]))
                return page + 1;
        return 0;
    }
    // What is shown once it is the expected page, or after 5 s; a short wait first lets a wrong
    // turn show itself where the expected page is the one already shown.
    int page_after(int expected)
    {
        return after([this] { return page_shown(); }, expected);
    }
    bool fullscreen_after(bool expected)
    {
        return after([this] { return display_.window_geometry(window_).size() == kScreen; }, expected);
    }
    template <typename Look, typename Value>
    static Value after(const Look& look, Value expected)
    {
        QThread::msleep(200);
        Value seen = look();
        for (int poll = 0; poll < 50 && seen != expected; ++poll) {
            QThread::msleep(100);
            seen = look();
        }
        return seen;
    }
    void keys(const QStringList& pressed, const QString& on = {}) { display_.press_keys(on.isEmpty() ? window_ : on, pressed); }
    // Mouse buttons at a point of the window: 4 and 5 the wheel, 8 and 9 back and forward.
    void buttons(const QString& which, QPoint at, const QString& on = {})
    {
        display_.run_tool(QStringLiteral("xdotool"),
                          {QStringLiteral("mousemove"), QStringLiteral("--window"), on.isEmpty() ? window_ : on,
                           QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                           QStringLiteral("--repeat"), QString::number(which.size()), QStringLiteral("--delay"),
                           QStringLiteral("60"), which.left(1)});
    }
    void mouse_cases(const QString& on, QPoint at)
    {
        for (const char* button : {"5", "4", "9", "8"})
            buttons(QString::fromLatin1(button), at, on);
    }

    TempDir base_;
    VirtualDisplay display_;
    TinyWindowManager wm_;
    ScreenGrabber grabber_;
    QString window_;
};

TEST_F(ViewerInputEndToEnd, KeysAndMouseTurnPagesOnTheViewerScreenOnlyAndToggleFullscreen)
{
    ViewerRun run(display_, link_viewer_into(base_.path()));
    window_ = display_.wait_for_window(kTitle, 20000).value_or(QString());
    ASSERT_FALSE(window_.isEmpty());
    display_.run_tool(QStringLiteral("xdotool"), {QStringLiteral("windowsize"), QStringLiteral("--sync"), window_,
                                                  QString::number(kWindow.width()), QString::number(kWindow.height())});
    QThread::msleep(500);
    const QPoint page_at(kWindow.width() - 150, kWindow.height() / 2);

    // On the menu, before any episode is open.
    keys({QStringLiteral("Home"), QStringLiteral("End"), QStringLiteral("Next"), QStringLiteral("Prior")});
    mouse_cases(window_, page_at);
    EXPECT_EQ(page_after(kMenu), kMenu) << "the menu stays";
    keys({QStringLiteral("Escape")});
    EXPECT_FALSE(fullscreen_after(false)) << "Escape on the menu in a window changes nothing";
    keys({QStringLiteral("F11")});
    EXPECT_TRUE(fullscreen_after(true)) << "F11 on the menu";
    keys({QStringLiteral("Escape")});
    EXPECT_FALSE(fullscreen_after(false)) << "Escape on the menu leaves fullscreen";

    // The log window, opened from the menu and set beside the main window.
    keys({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("space")});
    const std::optional<QString> log = display_.wait_for_window(QStringLiteral("TNWL Viewer Log"), 10000);
    ASSERT_TRUE(log);
    display_.run_tool(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), QStringLiteral("--sync"), *log,
                                                  QString::number(kWindow.width() + 20), QStringLiteral("0")});
    keys({QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab"),
          QStringLiteral("space")});
    ASSERT_TRUE(run.wait_for_line(QStringLiteral("[Open] Opened Orvel 1 with 4 pages."), 10000));
    EXPECT_EQ(page_after(1), 1);

    const struct {
        const char* keys;
        int page;
    } key_cases[] = {{"End", 4}, {"Home", 1}, {"Next", 2}, {"Prior", 1}, {"Right", 2}, {"Left", 1}};
    for (const auto& c : key_cases) {
        keys({QString::fromLatin1(c.keys)});
        EXPECT_EQ(page_after(c.page), c.page) << c.keys;
    }
    const struct {
        const char* buttons;
        int page;
    } mouse[] = {{"5", 2}, {"4", 1}, {"9", 2}, {"8", 1}, {"55", 3}};
    for (const auto& c : mouse) {
        buttons(QString::fromLatin1(c.buttons), page_at);
        EXPECT_EQ(page_after(c.page), c.page) << "button " << c.buttons;
    }

    // Nothing from the log window turns a page or changes the main window.
    keys({QStringLiteral("Home"), QStringLiteral("End"), QStringLiteral("Next"), QStringLiteral("Prior"),
          QStringLiteral("F11"), QStringLiteral("Right")},
         *log);
    mouse_cases(*log, QPoint(100, 100));
    EXPECT_EQ(page_after(3), 3) << "keys and buttons in the log window";
    EXPECT_FALSE(fullscreen_after(false));

    // A click into the text panel: the page keys scroll it, the arrows still turn pages.
    keys({QStringLiteral("Home")});
    ASSERT_EQ(page_after(1), 1);
    const QRect panel(20, 80, 300, 300);
    const QImage text_before = shot().copy(panel);
    display_.click(window_, panel.center());
    keys({QStringLiteral("Next"), QStringLiteral("Next")});
    EXPECT_EQ(page_after(1), 1) << "PageDown in the text panel turns no page";
    EXPECT_NE(shot().copy(panel), text_before) << "it scrolls the text";
    keys({QStringLiteral("Right")});
    EXPECT_EQ(page_after(2), 2) << "Right still turns from the text panel";

    // Fullscreen by a double-click on the page; Escape goes to the menu still fullscreen, then out.
    buttons(QStringLiteral("11"), page_at);
    EXPECT_TRUE(fullscreen_after(true)) << "a double-click on the page";
    EXPECT_EQ(page_after(2), 2);
    keys({QStringLiteral("Escape")});
    EXPECT_EQ(page_after(kMenu), kMenu) << "back on the menu";
    EXPECT_TRUE(fullscreen_after(true)) << "still fullscreen";
    keys({QStringLiteral("Escape")});
    EXPECT_FALSE(fullscreen_after(false));
    EXPECT_EQ(display_.window_geometry(window_).size(), kWindow) << "the window's own size comes back";
    EXPECT_TRUE(run.lines().filter(QStringLiteral("[Image]")).isEmpty()) << run.lines().join(u'\n').toStdString();
}

}  // namespace
