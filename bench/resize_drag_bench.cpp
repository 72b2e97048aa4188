// A window corner dragged as a reader drags it: a 1920 × 1040 main window over a 4000 × 2800 spread,
// 45 steps smaller at 60 Hz and back. At every frame it notes whether the canvas shows the page,
// and whether at the size of the current box; after the drag, the time until the exact picture is
// drawn from the last change of size, as a ratio to the shrink alone from the kept decoded page.
#include "app/widgets/comic_viewer_app.h"
#include "tests/support/spread_fixture.h"
#include "tests/support/test_support.h"
#include "viewer/pictures/fitted_size.h"
#include "viewer/pictures/page_image.h"
#include "viewer/rules/page_layout.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr QSize kSpread(4000, 2800);

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

QGraphicsPixmapItem* page_item(const ComicViewerApp& app)
{
    for (QGraphicsItem* item : app.canvas->scene()->items())
        if (auto* pixmap = qgraphicsitem_cast<QGraphicsPixmapItem*>(item))
            return pixmap;
    return nullptr;
}

struct Frame {
    bool page = false;
    bool fitted = false;  // drawn at the size the exact picture for the current box has
    bool exact = false;
};

Frame look(const ComicViewerApp& app)
{
    Frame frame;
    const QGraphicsPixmapItem* item = page_item(app);
    if (!item)
        return frame;
    const QSize box = image_box(app.content->size(), false, false);
    const QSizeF drawn = item->sceneBoundingRect().size();
    const QSize wanted = fitted_size(kSpread, box);
    frame.page = true;
    frame.fitted = std::abs(drawn.width() - wanted.width()) < 1.01 && std::abs(drawn.height() - wanted.height()) < 1.01;
    frame.exact = frame.fitted && item->transform().isIdentity() && item->pixmap().size() == wanted;
    return frame;
}

void run_events_until(Clock::time_point end)
{
    while (Clock::now() < end) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

double shrink_alone_seconds(const fs::path& file, QSize box)
{
    PageDecoder decoder;
    decoder.load(file, box);  // decodes once and keeps the page
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(decoder.load(file, box - QSize(i, i)));
        times.push_back(seconds_since(start));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void BM_DragResize(benchmark::State& state)
{
    TempDir base;
    make_episode_folders(base.path());
    const fs::path file = base / "Orvel 1" / "1-1.png";
    save_png(comic_spread(false), file);
    std::vector<QSize> drag;
    for (int step = 0; step < 45; ++step)
        drag.emplace_back(1920 - step * 16, 1040 - step * 10);
    for (int step = 45; step >= 0; --step)
        drag.emplace_back(1920 - step * 16 + 3, 1040 - step * 10 + 2);
    for (auto _ : state) {
        ComicViewerApp app(base.path());
        app.resize(drag.front());
        app.show();
        QCoreApplication::processEvents();
        app.open_folder(QStringLiteral("Orvel 1"));
        while (!look(app).exact)
            run_events_until(Clock::now() + std::chrono::milliseconds(1));
        int with_page = 0, fitted = 0;
        Clock::time_point frame = Clock::now();
        Clock::time_point last_size = frame;
        for (const QSize& size : drag) {
            last_size = Clock::now();
            app.resize(size);
            frame += std::chrono::microseconds(16667);
            run_events_until(frame);
            const Frame seen = look(app);
            with_page += seen.page;
            fitted += seen.fitted;
        }
        while (!look(app).exact)
            run_events_until(Clock::now() + std::chrono::microseconds(500));
        const double to_exact = seconds_since(last_size);
        const double shrink = shrink_alone_seconds(file, image_box(app.content->size(), false, false));
        state.counters["frames"] = double(drag.size());
        state.counters["share_with_page"] = double(with_page) / double(drag.size());
        state.counters["share_fitted"] = double(fitted) / double(drag.size());
        state.counters["to_exact_ms"] = to_exact * 1e3;
        state.counters["shrink_alone_ms"] = shrink * 1e3;
        state.counters["to_exact_per_shrink"] = to_exact / shrink;
    }
}

BENCHMARK(BM_DragResize)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
