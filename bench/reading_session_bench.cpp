// A reader's session in a real main window of 1920 × 1040 over 4000 × 2800 spreads:
// - turns: open an episode, then twenty times pause a second and turn to the next page; the time
//   from the turn to the page's picture painted, as a ratio to decoding one spread alone;
// - key repeat: 200 turns 5 ms apart; the longest time the event loop did not run;
// - the peak memory of the process after each.
#include "app/widgets/comic_viewer_app.h"
#include "tests/support/peak_memory.h"
#include "tests/support/spread_fixture.h"
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <vips/vips8>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using vips::VImage;

namespace {

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Two different spreads, copied to every page: each page is still a file of its own to decode.
struct Episode {
    fs::path base = fs::temp_directory_path() / "tnwl-reading-session-bench";
    explicit Episode(int pages)
    {
        fs::remove_all(base);
        make_episode_folders(base);
        const fs::path folder = base / "Orvel 1";
        save_png(comic_spread(false), folder / "1-1.png");
        save_png(comic_spread(true), folder / "1-3.png");
        for (int page = 5; page < 2 * pages; page += 2)
            fs::copy_file(folder / (page % 4 == 1 ? "1-1.png" : "1-3.png"), folder / ("1-" + std::to_string(page) + ".png"));
    }
    ~Episode() { fs::remove_all(base); }
    fs::path page(int n) const { return base / "Orvel 1" / ("1-" + std::to_string(n) + ".png"); }
};

bool picture_on_canvas(const ComicViewerApp& app)
{
    for (QGraphicsItem* item : app.canvas->scene()->items())
        if (qgraphicsitem_cast<QGraphicsPixmapItem*>(item))
            return true;
    return false;
}

// Runs the event loop until the current page's picture is on the canvas, then paints it.
void until_drawn(ComicViewerApp& app)
{
    while (!picture_on_canvas(app)) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    app.canvas->viewport()->repaint();
}

void run_events_for(std::chrono::milliseconds time)
{
    const Clock::time_point end = Clock::now() + time;
    while (Clock::now() < end) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double decode_seconds(const fs::path& file)
{
    std::vector<double> times;
    for (int i = 0; i < 3; ++i) {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(VImage::pngload(file.c_str(), VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL)).copy_memory());
        times.push_back(seconds_since(start));
    }
    return median(times);
}

struct Window {
    ComicViewerApp app;
    explicit Window(const fs::path& base) : app(base)
    {
        app.resize(1920, 1040);
        app.show();
        QCoreApplication::processEvents();
        app.open_folder(QStringLiteral("Orvel 1"));
        until_drawn(app);
    }
};

void BM_ReadingSession(benchmark::State& state)
{
    constexpr int TURNS = 20;
    const Episode episode(TURNS + 1);
    const double decode = decode_seconds(episode.page(1));
    for (auto _ : state) {
        Window window(episode.base);
        std::vector<double> turns;
        for (int turn = 0; turn < TURNS; ++turn) {
            run_events_for(std::chrono::seconds(1));
            const Clock::time_point key = Clock::now();
            window.app.next_page();
            until_drawn(window.app);
            turns.push_back(seconds_since(key));
        }
        state.counters["decode_ms"] = decode * 1e3;
        state.counters["turn_median_ms"] = median(turns) * 1e3;
        state.counters["turn_median_per_decode"] = median(turns) / decode;
        state.counters["turn_worst_per_decode"] = *std::max_element(turns.begin(), turns.end()) / decode;
        state.counters["peak_mib"] = peak_mib();
    }
}

void BM_KeyRepeat(benchmark::State& state)
{
    constexpr int TURNS = 200;
    const Episode episode(TURNS + 1);
    for (auto _ : state) {
        Window window(episode.base);
        int turns = 0;
        QTimer key;
        key.setTimerType(Qt::PreciseTimer);
        QObject::connect(&key, &QTimer::timeout, &window.app, [&] {
            window.app.next_page();
            if (++turns == TURNS)
                key.stop();
        });
        key.start(5);
        double longest_gap = 0;
        Clock::time_point last = Clock::now();
        const Clock::time_point start = last;
        while (turns < TURNS || !picture_on_canvas(window.app)) {
            QCoreApplication::processEvents();
            longest_gap = std::max(longest_gap, seconds_since(last));
            last = Clock::now();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        state.counters["longest_unanswered_ms"] = longest_gap * 1e3;
        state.counters["until_last_page_drawn_s"] = seconds_since(start);
        state.counters["peak_mib"] = peak_mib();
    }
}

BENCHMARK(BM_ReadingSession)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_KeyRepeat)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
