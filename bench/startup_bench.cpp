// Time from starting a program to its main window being mapped on the display, for the viewer
// (a base directory with all episode folders and no intro) and for an empty Qt Widgets window.
// Reported as viewer/empty, so a slow or busy machine cancels out.
#include "tests/e2e/e2e_support.h"
#include "tests/support/test_support.h"

#include <X11/Xlib.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Seconds from start until a top-level window is mapped, watched through the root's
// substructure events (the display runs no window manager).
double seconds_to_first_window(const VirtualDisplay& display, const fs::path& program)
{
    const QByteArray name = display.name().toLatin1();
    std::unique_ptr<Display, int (*)(Display*)> x(XOpenDisplay(name.constData()), XCloseDisplay);
    if (!x)
        throw std::runtime_error("cannot open the benchmark display " + display.name().toStdString());
    XSelectInput(x.get(), DefaultRootWindow(x.get()), SubstructureNotifyMask);
    XSync(x.get(), True);
    const Clock::time_point start = Clock::now();
    ViewerRun run(display, program);
    for (;;) {
        XEvent event;
        XNextEvent(x.get(), &event);
        if (event.type == MapNotify)
            return std::chrono::duration<double>(Clock::now() - start).count();
    }
}

void BM_StartupToWindow(benchmark::State& state)
{
    VirtualDisplay display;
    TempDir base;
    make_episode_folders(base.path());
    const fs::path viewer = link_viewer_into(base.path());
    double viewer_total = 0, empty_total = 0;
    for (auto _ : state) {
        const double empty = seconds_to_first_window(display, TNWL_EMPTY_QT_WINDOW);
        const double ours = seconds_to_first_window(display, viewer);
        state.SetIterationTime(ours);
        viewer_total += ours;
        empty_total += empty;
    }
    state.counters["empty_ms"] = 1000 * empty_total / static_cast<double>(state.iterations());
    state.counters["ratio_to_empty"] = viewer_total / empty_total;
}
BENCHMARK(BM_StartupToWindow)->UseManualTime()->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
