// Memory while paging in a real main window, offscreen:
// - BM_PageThroughEpisode: 200 spreads of 2400 × 1700 turned one by one; the peak resident memory
//   after the first page and after the last, so that a cache that grows without bound, or a
//   picture kept per page, shows as a rising figure;
// - BM_TinyPageTurns: 20,000 tiny spreads, what the cache holds beyond their pixels;
// - BM_ReadingRealArt: 30 spreads of the real-art corpus (TNWL_REAL_ART=DIR, see
//   make-real-art-corpus.sh) turned forward and back at 1920 × 1040, and then left for a minute.
#include "app/widgets/comic_viewer_app.h"
#include "tests/support/peak_memory.h"
#include "tests/support/png_fixtures.h"
#include "tests/support/test_support.h"
#include "viewer/pictures/image_cache.h"
#include "viewer/pictures/picture_pipeline.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int PAGES = 200;

void write_episode(const fs::path& folder)
{
    fs::create_directories(folder);
    const auto gradient = [](int x, int y) {
        return Rgba{std::uint8_t(x / 10 % 256), std::uint8_t(y / 7 % 256), std::uint8_t((x + y) / 13 % 256), 255};
    };
    const fs::path first = folder / "1-1.png";
    save_png(rgb_picture(2400, 1700, gradient), first, {1, true});
    for (int page = 3; page < 2 * PAGES; page += 2)
        fs::copy_file(first, folder / ("1-" + std::to_string(page) + ".png"));
}

// The picture of the page comes from another thread; the pages ahead are prepared by then too.
void wait_until_drawn(ComicViewerApp& app)
{
    do {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (!app.picture_pipeline->idle());
    QCoreApplication::processEvents();
}

void open_episode(ComicViewerApp& app, QSize window = {1600, 960})
{
    app.resize(window);
    app.show();
    QCoreApplication::processEvents();
    app.open_folder(QStringLiteral("Orvel 1"));
    wait_until_drawn(app);
}

void BM_PageThroughEpisode(benchmark::State& state)
{
    const fs::path base = fs::temp_directory_path() / "tnwl-paging-bench";
    fs::remove_all(base);
    make_episode_folders(base);
    write_episode(base / "Orvel 1");
    for (auto _ : state) {
        ComicViewerApp app(base);
        open_episode(app);
        const double after_first = peak_mib();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 1; i < PAGES; ++i) {
            app.next_page();
            wait_until_drawn(app);
        }
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        state.counters["peak_mib_first_page"] = after_first;
        state.counters["peak_mib_last_page"] = peak_mib();
        state.counters["ms_per_page"] = 1000 * spent.count() / (PAGES - 1);
        state.counters["cached_pages"] = double(app._image_cache->size());
    }
    fs::remove_all(base);
}
BENCHMARK(BM_PageThroughEpisode)->Iterations(1)->Unit(benchmark::kSecond);

constexpr int TINY_PAGES = 20000;

// Tiny spreads, each a page of its own: what the cache holds per entry beyond its pixels shows
// here, where a few hundred bytes of pixels would hide in the count of a full-size page.
void BM_TinyPageTurns(benchmark::State& state)
{
    const fs::path base = fs::temp_directory_path() / "tnwl-tiny-paging-bench";
    fs::remove_all(base);
    make_episode_folders(base);
    const fs::path first = base / "Orvel 1" / "1-1.png";
    save_png(rgb_picture(8, 6, [](int x, int y) { return Rgba{std::uint8_t(x * 30), std::uint8_t(y * 40), 90, 255}; }),
             first);
    for (int page = 3; page < 2 * TINY_PAGES; page += 2)
        fs::copy_file(first, base / "Orvel 1" / ("1-" + std::to_string(page) + ".png"));
    for (auto _ : state) {
        ComicViewerApp app(base);
        open_episode(app);
        const long address_space = proc_status_kib("VmSize:"), resident = proc_status_kib("VmRSS:");
        for (int i = 1; i < TINY_PAGES; ++i) {
            app.next_page();
            wait_until_drawn(app);
        }
        const double resident_growth = double(proc_status_kib("VmRSS:") - resident) / 1024;
        state.counters["address_space_growth_mib"] = double(proc_status_kib("VmSize:") - address_space) / 1024;
        state.counters["resident_growth_mib"] = resident_growth;
        state.counters["cached_pages"] = double(app._image_cache->size());
        state.counters["cache_counted_mib"] = double(app._image_cache->bytes()) / MIB;
        state.counters["resident_growth_per_counted"] = resident_growth / (double(app._image_cache->bytes()) / MIB);
        state.counters["failed_pages"] = double(app.log_messages.filter(QStringLiteral("[Render] Failed")).size());
    }
    fs::remove_all(base);
}
BENCHMARK(BM_TinyPageTurns)->Iterations(1)->Unit(benchmark::kSecond);

constexpr int REAL_ART_PAGES = 30;
constexpr auto IDLE = std::chrono::seconds(65);

// Plain RGB and RGBA spreads written the usual ways, in name order.
std::vector<fs::path> real_art_spreads(const fs::path& corpus)
{
    std::vector<fs::path> spreads;
    for (const fs::directory_entry& entry : fs::directory_iterator(corpus)) {
        const std::string name = entry.path().filename().string();
        if ((name.find("-rgb-") != std::string::npos || name.find("-rgba-") != std::string::npos) &&
            name.find("adam7") == std::string::npos && entry.path().extension() == ".png")
            spreads.push_back(entry.path());
    }
    std::ranges::sort(spreads);
    spreads.resize(std::min<std::size_t>(spreads.size(), REAL_ART_PAGES));
    return spreads;
}

double resident_mib() { return double(proc_status_kib("VmRSS:")) / 1024; }

void BM_ReadingRealArt(benchmark::State& state)
{
    const char* corpus = std::getenv("TNWL_REAL_ART");
    if (!corpus)
        return state.SkipWithError("TNWL_REAL_ART names no corpus");
    const fs::path base = fs::temp_directory_path() / "tnwl-reading-bench";
    fs::remove_all(base);
    make_episode_folders(base);
    const std::vector<fs::path> spreads = real_art_spreads(corpus);
    for (std::size_t i = 0; i < spreads.size(); ++i)
        fs::copy_file(spreads[i], base / "Orvel 1" / ("1-" + std::to_string(2 * i + 1) + ".png"));
    for (auto _ : state) {
        ComicViewerApp app(base);
        open_episode(app, {1920, 1040});
        for (std::size_t i = 1; i < spreads.size(); ++i) {
            app.next_page();
            wait_until_drawn(app);
        }
        for (std::size_t i = 1; i < spreads.size(); ++i) {
            app.prev_page();
            wait_until_drawn(app);
        }
        const double after_reading = resident_mib();
        QEventLoop idle;
        QTimer::singleShot(IDLE, &idle, &QEventLoop::quit);
        idle.exec();
        const double after_idle = resident_mib();
        state.counters["pages"] = double(spreads.size());
        state.counters["resident_mib_after_reading"] = after_reading;
        state.counters["resident_mib_after_a_minute_idle"] = after_idle;
        state.counters["idle_per_after_reading"] = after_idle / after_reading;
        state.counters["cached_pages"] = double(app._image_cache->size());
    }
    fs::remove_all(base);
}
BENCHMARK(BM_ReadingRealArt)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
