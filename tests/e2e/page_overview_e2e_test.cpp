/*
 * Drives the real viewer through its page overview and key help in a virtual display, and judges
 * it from outside: by counting pixels of exact colours in screenshots, by window titles, by names
 * on the accessibility bus and by ping times. The tests share a fixture that holds the base folder
 * and opens the first episode by keyboard. Each test writes its pages before it starts the viewer,
 * then sends keys and either polls until a deadline or sleeps briefly before checking.
 */
#include "tests/e2e/accessibility_bus.h"
#include "tests/e2e/accessible_texts.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/text_episode.h"
#include "tests/e2e/window_ping.h"
#include "tests/support/image_fixtures.h"
#include "tests/support/test_support.h"

#include <QDeadlineTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <string>

namespace fs = std::filesystem;

namespace {

const QString kTitle = QStringLiteral("Tarnwhistle Orvel Viewer");
constexpr int PAGES = 6;  // as many as the window shows at its smallest
constexpr int BROKEN_PAGE = 4;  // zero-based
constexpr int LONGEST_UNANSWERED_MS = 250;

// File names take odd numbers only: index 0 is 1-1.png, index 1 is 1-3.png and index 4 is 1-9.png.
fs::path spread(const fs::path& base, int index) { return base / "Orvel 1" / ("1-" + std::to_string(2 * index + 1) + ".png"); }

// How many pixels of the window show the colour.
int pixels_of(const VirtualDisplay& display, const QString& window, QRgb colour)
{
    // The match is exact, which works because the counted pages are one flat colour that shrinking
    // leaves unchanged.
    const QImage picture = display.screenshot().copy(display.window_geometry(window));
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += picture.pixel(x, y) == colour;
    return count;
}

// How many pixels of the window show neither the overview's background nor an empty box.
int picture_pixels(const VirtualDisplay& display, const QString& window)
{
    // Counting by subtraction needs no knowledge of the pictures' colours, so it suits varied
    // pictures too. Whatever else is drawn also counts, hence a caller should compare with a large
    // number.
    const int all = display.window_geometry(window).width() * display.window_geometry(window).height();
    return all - pixels_of(display, window, qRgb(0x22, 0x22, 0x22)) - pixels_of(display, window, qRgb(0x11, 0x11, 0x11));
}

// Needs a different colour for each page, or one thumbnail could stand in for another. The broken
// page is left out as it has no picture to find. At the test pages' shape of 1600 × 1000, the 1000
// pixels asked for are a thumbnail of 40 × 25.
bool every_thumbnail_shown(const VirtualDisplay& display, const QString& window)
{
    for (int page = 0; page < PAGES; ++page)
        if (page != BROKEN_PAGE && pixels_of(display, window, page_colour(std::size_t(page))) < 1000)
            return false;
    return true;
}

class PageOverviewEndToEnd : public ::testing::Test {
protected:
    QString open_episode(const VirtualDisplay& display, ViewerRun& run, int pages)
    {
        const std::optional<QString> window = display.wait_for_window(kTitle, 20000);
        EXPECT_TRUE(window);
        // Keys sent the moment the window appears could come before it is ready for them.
        QThread::msleep(500);
        display.press_keys(*window, {QStringLiteral("space")});  // the first episode's button has the focus
        EXPECT_TRUE(run.wait_for_line(QStringLiteral("[Open] Opened Orvel 1 with %1 pages.").arg(pages), 20000));
        return window.value_or(QString());
    }

    // Outlives the display and the viewer, which are locals of the test body and so are destroyed
    // first.
    TempDir base_;
};

TEST_F(PageOverviewEndToEnd, ShowsEveryPageToAScreenReaderAndOnScreenAndOpensTheChosenOne)
{
    make_episode_folders(base_.path());
    for (int page = 0; page < PAGES; ++page)
        write_png(spread(base_.path(), page), solid_image(1600, 1000, QColor(page_colour(std::size_t(page)))));
    // Overwrites the fifth page with text. The file still counts as a page, so the episode opens
    // with 6.
    write_file(spread(base_.path(), BROKEN_PAGE), "not a picture");
    VirtualDisplay display({1280, 800});
    // Must exist before the viewer starts, since the viewer gets the bus's environment at its
    // start.
    AccessibilityBus bus(display);
    ViewerRun run(display, link_viewer_into(base_.path()), {}, ViewerRun::StandardOutput::collected, bus.environment());
    const QString window = open_episode(display, run, PAGES);
    QThread::msleep(500);
    display.press_keys(window, {QStringLiteral("t")});

    // Thumbnails may arrive one by one, so this polls and the check after the loop decides.
    const QDeadlineTimer deadline(20000);
    while (!every_thumbnail_shown(display, window) && !deadline.hasExpired())
        QThread::msleep(100);
    EXPECT_TRUE(every_thumbnail_shown(display, window)) << "the small pictures of every page but the broken one";
    QStringList numbers;
    for (int page = 1; page <= PAGES; ++page)
        numbers << QString::number(page);
    // The broken page keeps its place: the names must be 1 to 6, in order.
    EXPECT_EQ(accessible_child_names(bus.connection(), run.process_id(), QStringLiteral("Pages")), numbers);

    // From the first page, two to the right, and Enter: the third page fills the window.
    display.press_keys(window, {QStringLiteral("Right"), QStringLiteral("Right"), QStringLiteral("Return")});
    // Page 1 is index 0, so two steps to the right reach index 2.
    const QRgb third = page_colour(2);
    const QDeadlineTimer opened(10000);
    while (pixels_of(display, window, third) < 100000 && !opened.hasExpired())
        QThread::msleep(100);
    EXPECT_GT(pixels_of(display, window, third), 100000) << "page 3 is shown large";
    EXPECT_LT(pixels_of(display, window, page_colour(0)), 100) << "and the overview is gone";

    display.press_keys(window, {QStringLiteral("t"), QStringLiteral("Escape")});
    QThread::msleep(500);
    EXPECT_GT(pixels_of(display, window, third), 100000) << "Escape closes the overview and stays in the viewer";
}

TEST_F(PageOverviewEndToEnd, QuestionMarkShowsTheKeysAndF1ClosesThem)
{
    make_episode_folders(base_.path());
    write_png(spread(base_.path(), 0), solid_image(400, 300, Qt::red));
    VirtualDisplay display;
    ViewerRun run(display, link_viewer_into(base_.path()));
    const QString window = open_episode(display, run, 1);
    display.press_keys(window, {QStringLiteral("question")});
    const std::optional<QString> help = display.wait_for_window(QStringLiteral("Keys and mouse"), 10000);
    ASSERT_TRUE(help) << "? as typed, with Shift";
    display.press_keys(*help, {QStringLiteral("F1")});
    QThread::msleep(500);
    // The wait returns as soon as it finds the title, so without the sleep before it a window
    // still closing would fail the test.
    EXPECT_FALSE(display.wait_for_window(QStringLiteral("Keys and mouse"), 500)) << "F1 closed it";
    EXPECT_TRUE(display.wait_for_window(kTitle, 500)) << "and the viewer stays";
}

TEST_F(PageOverviewEndToEnd, AnOverviewOfTenThousandSpreadsOpensAndScrollsWithoutAPause)
{
    constexpr int MANY = 10000;
    make_episode_folders(base_.path());
    write_png(base_ / "spread.png", varied_picture({1200, 800}));
    // Hard links give 10000 page files for the cost of one picture. The original lies beside the
    // episode folder, so it adds no page to the count.
    for (int page = 0; page < MANY; ++page)
        fs::create_hard_link(base_ / "spread.png", spread(base_.path(), page));
    VirtualDisplay display({1280, 800});
    ViewerRun run(display, link_viewer_into(base_.path()));
    const QString window = open_episode(display, run, MANY);
    QThread::msleep(1000);
    WindowPing ping(display, window);
    // An answer here, with up to 10 s allowed, means that work left from opening is not charged to
    // the first key.
    ASSERT_TRUE(ping.round_trip_ms(10000));
    // Next is X's name for Page Down. The keys open the overview, scroll two screens, jump to the
    // end and return to the top, each watched for 1500 ms.
    for (const char* key : {"t", "Next", "Next", "End", "Home"}) {
        const int longest = longest_unanswered_after_key(display, ping, window, QString::fromLatin1(key), 1500);
        EXPECT_LT(longest, LONGEST_UNANSWERED_MS) << key;
        RecordProperty(std::string("longest_unanswered_ms_") + key, longest);
    }
    const QDeadlineTimer deadline(10000);
    while (picture_pixels(display, window) < 50000 && !deadline.hasExpired())
        QThread::msleep(100);
    EXPECT_GT(picture_pixels(display, window), 50000) << "back at the top, its small pictures are there";
}

}  // namespace
