// Its own binary: it limits the address space of the whole process.
#include "app/widgets/comic_viewer_app.h"
#include "tests/support/peak_memory.h"
#include "tests/support/png_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_support.h"
#include "viewer/pictures/picture_pipeline.h"

#include <QCoreApplication>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

// Turning from the first page to the last takes one turn fewer, 19999.
constexpr int TINY_PAGES = 20000;
// In KiB: 2 << 20 is 2097152 KiB, which is 2 GiB.
constexpr long ADDRESS_SPACE_ROOM_KIB = 2L << 20;
// In KiB: 150 << 10 is 153600 KiB, which is 150 MiB.
constexpr long RESIDENT_GROWTH_KIB = 150L << 10;

void write_tiny_episode(const fs::path& folder)
{
    const fs::path first = folder / "1-1.png";
    // The largest values are 7 * 30 = 210 and 5 * 40 = 200, so both fit into a byte.
    save_png(rgb_picture(8, 6, [](int x, int y) { return Rgba{std::uint8_t(x * 30), std::uint8_t(y * 40), 90, 255}; }),
             first);
    // Odd numbers from 3 to 39999 give 19999 copies, which with 1-1.png make TINY_PAGES files.
    // Copying spares encoding the same picture again.
    for (int page = 3; page < 2 * TINY_PAGES; page += 2)
        fs::copy_file(first, folder / ("1-" + std::to_string(page) + ".png"));
}

void wait_until_drawn(ComicViewerApp& app)
{
    // Events run before the first look at idle(), and yielding lets other threads get on with
    // their work between looks.
    do {
        QCoreApplication::processEvents();
        std::this_thread::yield();
    } while (!app.picture_pipeline->idle());
    // One more turn handles what was still queued when the pipeline became idle, before the scene
    // is looked at.
    QCoreApplication::processEvents();
}

bool shows_a_picture(const ComicViewerApp& app)
{
    // The cast gives null for items of other types, so texts or shapes in the scene do not count
    // as a picture.
    for (QGraphicsItem* item : app.canvas->scene()->items())
        if (qgraphicsitem_cast<QGraphicsPixmapItem*>(item))
            return true;
    return false;
}

// Every picture buffer once took a huge page's worth of address space, however small the picture:
// a few thousand tiny pages in, every page failed to load.
TEST(TinyPagesMemory, TwentyThousandTurnsShowEveryPageWithinTwoGigabytesOfAddressSpace)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's shadow memory alone is larger than the limit";
#endif
    const TempDir base;
    make_episode_folders(base.path());
    write_tiny_episode(base / "Orvel 1");
    ComicViewerApp app(base.path());
    app.resize(1600, 960);
    app.show();
    QCoreApplication::processEvents();
    app.open_folder(QStringLiteral("Orvel 1"));
    wait_until_drawn(app);
    ASSERT_TRUE(shows_a_picture(app));

    // Measured with the first page drawn, so the growth checked at the end leaves out what
    // starting up costs.
    const long resident_kib = proc_status_kib("VmRSS:");
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &before), 0);
    rlimit tight = before;
    // The limit is what the process already uses plus the room, turned from KiB into bytes.
    // Lowering the soft limit alone allows it to be raised again later.
    tight.rlim_cur = rlim_t(proc_status_kib("VmSize:") + ADDRESS_SPACE_ROOM_KIB) * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    int blank_pages = 0;
    for (int turn = 1; turn < TINY_PAGES; ++turn) {
        app.next_page();
        wait_until_drawn(app);
        // Blank pages are counted rather than reported one by one, which could give thousands of
        // failures.
        blank_pages += shows_a_picture(app) ? 0 : 1;
    }
    // The old limit comes back before the checks, which need memory of their own for filtering the
    // log and for messages.
    ASSERT_EQ(setrlimit(RLIMIT_AS, &before), 0);

    EXPECT_EQ(app.page_index, TINY_PAGES - 1);
    EXPECT_EQ(blank_pages, 0);
    EXPECT_EQ(app.log_messages.filter(QStringLiteral("[Image] Error loading")).size(), 0)
        << app.log_messages.filter(QStringLiteral("[Image] Error loading")).value(0).toStdString();
    EXPECT_LE(proc_status_kib("VmRSS:") - resident_kib, RESIDENT_GROWTH_KIB);
}

}  // namespace
