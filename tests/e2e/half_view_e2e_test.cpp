// The real viewer in a virtual display: S shows one comic page of a spread at a time, each at its
// own pixels where it fits, Right and Left step by halves into the next spread and back, and S
// again shows the whole spread.
#include "tests/e2e/coded_pages.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/image_fixtures.h"
#include "tests/support/test_support.h"

#include <QImage>
#include <QThread>
#include <gtest/gtest.h>

#include <optional>

namespace {

const QString kTitle = QStringLiteral("Tarnwhistle Orvel Viewer");
// Too wide for the box as a spread, while each half fits at its own size.
const QSize kPage(1200, 400);

struct Columns {
    int first, last;
    friend bool operator==(const Columns&, const Columns&) = default;
};

// The file columns of `page` shown one for one along the screen row through `at`; none when the
// pixel there is not one of the page's own.
std::optional<Columns> columns_shown(const QImage& shot, QPoint at, int page)
{
    const QPoint file = coded_point(shot.pixel(at));
    if (file.x() >= kPage.width() || file.y() >= kPage.height() || shot.pixel(at) != coded_pixel(page, file.x(), file.y()))
        return std::nullopt;
    const auto shown = [&](int dx) {
        const int x = at.x() + dx;
        return x >= 0 && x < shot.width() && shot.pixel(x, at.y()) == coded_pixel(page, file.x() + dx, file.y());
    };
    int left = 0, right = 0;
    while (shown(left - 1))
        --left;
    while (shown(right + 1))
        ++right;
    return Columns{file.x() + left, file.x() + right};
}

// A run of at least a block of the page's own pixels, as a shrunk picture never has by chance.
bool one_for_one(const std::optional<Columns>& shown) { return shown && shown->last - shown->first >= 24; }

TEST(HalfViewEndToEnd, SShowsEachHalfAloneAtItsOwnPixelsAndTheKeysStepThroughThem)
{
    TempDir base;
    make_episode_folders(base.path());
    write_png(base / "Orvel 1" / "1-1.png", coded_page(0, kPage));
    write_png(base / "Orvel 1" / "1-3.png", coded_page(1, kPage));
    VirtualDisplay display(QSize(1280, 800));
    ViewerRun run(display, link_viewer_into(base.path()));
    const std::optional<QString> window = display.wait_for_window(kTitle, 20000);
    ASSERT_TRUE(window);
    QThread::msleep(500);
    display.press_keys(*window, {QStringLiteral("space")});
    ASSERT_TRUE(run.wait_for_line(QStringLiteral("[Open] Opened Orvel 1 with 2 pages."), 10000));
    QThread::msleep(800);
    const QPoint probe = display.window_geometry(*window).center();
    ASSERT_FALSE(one_for_one(columns_shown(display.screenshot(), probe, 0))) << "the whole spread is shrunk to the box";

    const struct {
        QString key;
        int page;
        Columns columns;
    } steps[] = {
        {QStringLiteral("s"), 0, {0, 599}},        {QStringLiteral("Right"), 0, {600, 1199}},
        {QStringLiteral("Right"), 1, {0, 599}},    {QStringLiteral("Left"), 0, {600, 1199}},
        {QStringLiteral("Home"), 0, {0, 599}},     {QStringLiteral("End"), 1, {600, 1199}},
    };
    for (const auto& step : steps) {
        display.press_keys(*window, {step.key});
        QThread::msleep(1200);
        const std::optional<Columns> shown = columns_shown(display.screenshot(), probe, step.page);
        ASSERT_TRUE(shown) << "after " << step.key.toStdString() << ": page " << step.page << "'s own pixels";
        EXPECT_EQ(*shown, step.columns) << "after " << step.key.toStdString() << ": the half, whole and alone, from "
                                        << shown->first << " to " << shown->last;
    }
    display.press_keys(*window, {QStringLiteral("s")});
    QThread::msleep(1200);
    EXPECT_FALSE(one_for_one(columns_shown(display.screenshot(), probe, 1))) << "the whole spread again, shrunk";
}

}  // namespace
