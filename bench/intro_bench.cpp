// The intro's drawing cost and pacing at full-HD size, offscreen.
// BM_IntroFrameTick: one frame of 320 × 180 read, enlarged to 1920 × 1080, made a display image
// and placed, as a ratio to copying one 1920 × 1080 RGBA frame in memory, measured alongside.
// BM_IntroPacing: a 10-second intro of 300 frames played on the event loop; reports how many
// frames reached the screen and how late they came against their due times (median, worst).
#include "app/widgets/event_hook.h"
#include "bench/intro_folder_fixture.h"
#include "intro_player/widgets/intro_player.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void BM_IntroFrameTick(benchmark::State& state)
{
    TempDir dir;
    write_frames(dir / "Intro", 1);
    QWidget root;
    root.resize(1920, 1080);
    IntroPlayer player(&root, dir / "Intro", {}, {}, 30);
    player.start();
    const std::size_t frame_bytes = std::size_t{1920} * 1080 * 4;
    std::vector<char> source(frame_bytes, 1), target(frame_bytes);
    double tick_total = 0, copy_total = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        std::memcpy(target.data(), source.data(), frame_bytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
        copy_total += seconds_since(start);

        start = Clock::now();
        player._show_frame(0);
        const double tick = seconds_since(start);
        tick_total += tick;
        state.SetIterationTime(tick);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["tick_ms"] = 1000 * tick_total / n;
    state.counters["copy_ms"] = 1000 * copy_total / n;
    state.counters["ratio_to_copy"] = tick_total / copy_total;
}
BENCHMARK(BM_IntroFrameTick)->UseManualTime()->Iterations(100)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_IntroPacing(benchmark::State& state)
{
    TempDir dir;
    write_frames(dir / "Intro", 300);
    for (auto _ : state) {
        QWidget root;
        root.resize(1920, 1080);
        QEventLoop loop;
        IntroPlayer player(&root, dir / "Intro", [&loop] { loop.quit(); }, {}, 30);
        std::map<int, double> first_paint;  // frame index → clock reading when it was painted
        player.start();
        // Frame 0 is placed inside start() and painted once the event loop runs.
        auto* picture = root.findChild<QLabel*>(QStringLiteral("intro_picture"));
        new EventHook(picture, {QEvent::Paint}, [&] { first_paint.try_emplace(player.current_index, steady_seconds()); });
        loop.exec();

        // The first frame also waits for the window's first paint, so it is reported apart.
        std::vector<double> lateness;
        for (const auto& [index, painted] : first_paint)
            lateness.push_back(painted - (*player.start_time + index * player.frame_duration));
        state.counters["first_late_ms"] = 1000 * lateness.front();
        lateness.erase(lateness.begin());
        std::ranges::sort(lateness);
        state.counters["frames_drawn"] = static_cast<double>(first_paint.size());
        state.counters["median_late_ms"] = 1000 * lateness[lateness.size() / 2];
        state.counters["worst_late_ms"] = 1000 * lateness.back();
    }
}
BENCHMARK(BM_IntroPacing)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
