// The zoomed page as a reader uses it, in a 1920 × 1040 main window over a 4000 × 2800 spread (or
// each PNG named in TNWL_ZOOM_FILES, separated by colons), offscreen:
// - a zoom step by Ctrl+wheel to its exact picture, at every scale from the fitted one to 8, as a
//   ratio to the fitted render of the same page at a new box (its shrink from the kept decoded page);
// - 200 Ctrl+wheel notches in two seconds: the longest the event loop went unanswered, and whether
//   the last scale won;
// - a 1:1 pan at 60 Hz: the share of frames that show page pixels over the whole box, and exact ones;
// - memory: the peak while zooming above the peak that opening the page at fit reached, as a share
//   of the decoded page.
#include "app/widgets/comic_viewer_app.h"
#include "tests/support/peak_memory.h"
#include "tests/support/spread_fixture.h"
#include "tests/support/test_support.h"
#include "viewer/rules/page_layout.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImageReader>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::vector<fs::path> pages_to_zoom(const fs::path& fixture_dir)
{
    std::vector<fs::path> files;
    const QString named = qEnvironmentVariable("TNWL_ZOOM_FILES");
    for (const QString& file : named.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        files.emplace_back(file.toStdString());
    if (files.empty()) {
        files.push_back(fixture_dir / "spread.png");
        save_png(comic_spread(false), files.back());
    }
    return files;
}

// Longest gap between two turns of the event loop while `until` has not come.
double run_events_until(Clock::time_point until, double longest = 0)
{
    Clock::time_point last = Clock::now();
    while (Clock::now() < until) {
        QCoreApplication::processEvents();
        const Clock::time_point now = Clock::now();
        longest = std::max(longest, std::chrono::duration<double>(now - last).count());
        last = now;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return longest;
}

// The page view's drawn pictures: the whole page scaled underneath, the region over it.
std::vector<const QGraphicsPixmapItem*> zoomed_items(const ComicViewerApp& app)
{
    std::vector<const QGraphicsPixmapItem*> items;
    for (QGraphicsItem* item : app.canvas->scene()->items(Qt::AscendingOrder))
        if (auto* pixmap = qgraphicsitem_cast<QGraphicsPixmapItem*>(item))
            items.push_back(pixmap);
    return items;
}

QRectF box_of(const ComicViewerApp& app) { return app.canvas->scene()->sceneRect(); }

// An exact picture drawn unscaled over all of the box that the page covers.
bool exact(const ComicViewerApp& app)
{
    const std::vector<const QGraphicsPixmapItem*> items = zoomed_items(app);
    if (items.empty())
        return false;
    const QRectF page = items.front()->sceneBoundingRect().intersected(box_of(app));
    return std::any_of(items.begin(), items.end(), [&](const QGraphicsPixmapItem* item) {
        return item->transform().isIdentity() && item->sceneBoundingRect().adjusted(-0.5, -0.5, 0.5, 0.5).contains(page);
    });
}

bool page_covers_box(const ComicViewerApp& app)
{
    const std::vector<const QGraphicsPixmapItem*> items = zoomed_items(app);
    return !items.empty() && items.front()->sceneBoundingRect().contains(box_of(app));
}

double wait_for_exact(const ComicViewerApp& app, Clock::time_point since)
{
    while (!exact(app) && seconds_since(since) < 30)
        run_events_until(Clock::now() + std::chrono::microseconds(500));
    return seconds_since(since);
}

void wheel(ComicViewerApp& app, int notches, QPointF at)
{
    QWidget* viewport = app.canvas->viewport();
    QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &event);
}

void mouse(ComicViewerApp& app, QEvent::Type type, QPointF at)
{
    QWidget* viewport = app.canvas->viewport();
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &event);
}

// The fitted render in the same window, the same way: a box one pixel smaller each time, so that
// its picture is shrunk anew from the kept decoded page.
double fitted_render_seconds(ComicViewerApp& app)
{
    std::vector<double> times;
    for (int i = 1; i <= 5; ++i) {
        const Clock::time_point start = Clock::now();
        app.resize(QSize(1920, 1040) - QSize(i, i));
        times.push_back(wait_for_exact(app, start));
    }
    app.resize(1920, 1040);
    wait_for_exact(app, Clock::now());
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void open_page(ComicViewerApp& app)
{
    app.resize(1920, 1040);
    app.show();
    QCoreApplication::processEvents();
    app.open_folder(QStringLiteral("Orvel 1"));
    wait_for_exact(app, Clock::now());
    run_events_until(Clock::now() + std::chrono::milliseconds(200));
}

void BM_ZoomSteps(benchmark::State& state)
{
    TempDir base;
    make_episode_folders(base.path());
    for (auto _ : state) {
        for (const fs::path& page : pages_to_zoom(base.path())) {
            fs::copy_file(page, base / "Orvel 1" / "1-1.png", fs::copy_options::overwrite_existing);
            const double fitted = [&] {
                ComicViewerApp app(base.path());
                open_page(app);
                return fitted_render_seconds(app);
            }();
            malloc_trim(0);
            ComicViewerApp app(base.path());
            const PeakMemory from_here;
            open_page(app);
            const long fit_peak = from_here.growth_mib();
            const QPointF centre = box_of(app).center();
            std::vector<double> steps;
            while (app.canvas->accessibleDescription() != QStringLiteral("Zoom 800 %")) {
                const Clock::time_point start = Clock::now();
                wheel(app, 1, centre);
                steps.push_back(wait_for_exact(app, start));
                if (qEnvironmentVariableIsSet("TNWL_ZOOM_TRACE"))
                    qInfo("%s %.1f ms", qPrintable(app.canvas->accessibleDescription()), steps.back() * 1e3);
            }
            const double worst = *std::max_element(steps.begin(), steps.end());
            std::sort(steps.begin(), steps.end());
            const QString name = QString::fromStdString(page.filename().string());
            state.counters[(name + QStringLiteral("_step_median_ms")).toStdString()] = steps[steps.size() / 2] * 1e3;
            state.counters[(name + QStringLiteral("_step_worst_ms")).toStdString()] = worst * 1e3;
            state.counters[(name + QStringLiteral("_worst_per_fitted")).toStdString()] = worst / fitted;
            state.counters[(name + QStringLiteral("_fitted_ms")).toStdString()] = fitted * 1e3;
            const QSize size = QImageReader(QString::fromStdString(page.string())).size();
            const double decoded_mib = double(size.width()) * size.height() * 4 / (1 << 20);
            state.counters[(name + QStringLiteral("_peak_over_fit_per_decoded")).toStdString()] =
                double(from_here.growth_mib() - fit_peak) / decoded_mib;
        }
    }
}

// An episode of the fixture spread alone.
struct SpreadEpisode {
    SpreadEpisode()
    {
        make_episode_folders(base.path());
        save_png(comic_spread(false), base / "Orvel 1" / "1-1.png");
    }
    TempDir base;
};

void BM_WheelFlood(benchmark::State& state)
{
    const SpreadEpisode episode;
    for (auto _ : state) {
        ComicViewerApp app(episode.base.path());
        open_page(app);
        const QPointF at(700, 400);
        double longest = 0;
        Clock::time_point next = Clock::now();
        for (int notch = 0; notch < 200; ++notch) {
            wheel(app, notch < 190 ? 1 : -1, at);
            next += std::chrono::milliseconds(10);
            longest = run_events_until(next, longest);
        }
        const Clock::time_point last = Clock::now();
        const double to_exact = wait_for_exact(app, last);
        // 190 steps in reach the top; 10 out of it leave 8 / 1.25^10, so any notch lost shows.
        state.counters["longest_unanswered_ms"] = longest * 1e3;
        state.counters["last_scale_won"] = app.canvas->accessibleDescription() == QStringLiteral("Zoom 86 %");
        state.counters["to_exact_ms"] = to_exact * 1e3;
    }
}

void BM_PanAtOneToOne(benchmark::State& state)
{
    const SpreadEpisode episode;
    for (auto _ : state) {
        ComicViewerApp app(episode.base.path());
        open_page(app);
        const QPointF centre = box_of(app).center();
        QTest::keyClick(&app, Qt::Key_1);
        wait_for_exact(app, Clock::now());
        int frames = 0, with_page = 0, exact_frames = 0;
        QPointF at = centre;
        mouse(app, QEvent::MouseButtonPress, at);
        Clock::time_point frame = Clock::now();
        for (; frames < 180; ++frames) {
            at += QPointF(frames < 90 ? -8 : 8, frames < 90 ? -4 : 4);
            mouse(app, QEvent::MouseMove, at);
            frame += std::chrono::microseconds(16667);
            run_events_until(frame);
            with_page += page_covers_box(app);
            exact_frames += exact(app);
        }
        mouse(app, QEvent::MouseButtonRelease, at);
        state.counters["frames"] = frames;
        state.counters["share_with_page"] = double(with_page) / frames;
        state.counters["share_exact"] = double(exact_frames) / frames;
    }
}

BENCHMARK(BM_ZoomSteps)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_WheelFlood)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_PanAtOneToOne)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
