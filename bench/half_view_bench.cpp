// Page turns in the one-page view against turns of whole spreads, in a real main window offscreen
// over 4000 × 2800 spreads, landscape (1920 × 1040) and portrait (1040 × 1920). Before each turn
// the pictures ahead are made (the pipeline idle); a turn is timed from the key to the exact
// picture painted. Each kind reads in a window of its own. Reported: each kind's median, least and
// most, the median half turn per median spread turn, and after each kind the cache's bytes, the
// process's resident memory and its peak so far.
#include "app/widgets/comic_viewer_app.h"
#include "tests/support/peak_memory.h"
#include "tests/support/spread_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_support.h"
#include "viewer/pictures/image_cache.h"
#include "viewer/pictures/picture_pipeline.h"

#include <QCoreApplication>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int SPREADS = 8;

// Spreads of two kinds in turn, opaque and with transparent parts, each a file of its own to decode.
void write_episode(const TempDir& base)
{
    make_episode_folders(base.path());
    const PngPicture kinds[] = {comic_spread(false), comic_spread(true)};
    for (int spread = 0; spread < SPREADS; ++spread)
        save_png(kinds[spread % 2], base / "Orvel 1" / ("1-" + std::to_string(2 * spread + 1) + ".png"));
}

// The exact picture is drawn unscaled; a stand-in is scaled to the box.
bool exact_on_canvas(const ComicViewerApp& app)
{
    for (QGraphicsItem* item : app.canvas->scene()->items())
        if (auto* pixmap = qgraphicsitem_cast<QGraphicsPixmapItem*>(item))
            if (!pixmap->parentItem() && !pixmap->transform().isScaling())
                return true;
    return false;
}

void until(const std::function<bool()>& done)
{
    while (!done()) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void until_prepared(ComicViewerApp& app)
{
    until([&] { return app.picture_pipeline->idle(); });
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(50);
    until([&] { return Clock::now() >= end; });
}

struct Turns {
    std::vector<double> ms;
    double median() const
    {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
    double least() const { return *std::min_element(ms.begin(), ms.end()); }
    double most() const { return *std::max_element(ms.begin(), ms.end()); }
};

Turns turn_on(ComicViewerApp& app, int turns)
{
    Turns timed;
    for (int turn = 0; turn < turns; ++turn) {
        until_prepared(app);
        const Clock::time_point key = Clock::now();
        app.next_page();
        until([&] { return exact_on_canvas(app); });
        app.canvas->viewport()->repaint();
        timed.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - key).count());
    }
    return timed;
}

void report(benchmark::State& state, const std::string& kind, const Turns& turns, const ComicViewerApp& app)
{
    state.counters[kind + "_turn_median_ms"] = turns.median();
    state.counters[kind + "_turn_least_ms"] = turns.least();
    state.counters[kind + "_turn_most_ms"] = turns.most();
    state.counters[kind + "_cache_mib"] = double(app._image_cache->bytes()) / (1024.0 * 1024.0);
    state.counters[kind + "_resident_mib"] = double(proc_status_kib("VmRSS:")) / 1024.0;
    state.counters[kind + "_peak_mib"] = peak_mib();
}

struct Window {
    ComicViewerApp app;
    Window(const fs::path& base, QSize size) : app(base)
    {
        app.resize(size);
        app.show();
        QCoreApplication::processEvents();
        app.open_folder(QStringLiteral("Orvel 1"));
        until([&] { return exact_on_canvas(app); });
    }
};

void BM_HalfTurnsAgainstSpreadTurns(benchmark::State& state)
{
    const TempDir base;
    write_episode(base);
    const QSize size(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        Turns spreads, halves;
        {
            Window window(base.path(), size);
            spreads = turn_on(window.app, SPREADS - 1);
            report(state, "spread", spreads, window.app);
        }
        {
            Window window(base.path(), size);
            window.app.toggle_half_view();
            until([&] { return exact_on_canvas(window.app); });
            halves = turn_on(window.app, 2 * SPREADS - 1);
            report(state, "half", halves, window.app);
        }
        state.counters["half_per_spread"] = halves.median() / spreads.median();
        state.counters["half_most_per_spread_median"] = halves.most() / spreads.median();
    }
}

BENCHMARK(BM_HalfTurnsAgainstSpreadTurns)->Args({1920, 1040})->Args({1040, 1920})->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
