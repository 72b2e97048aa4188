// A drag makes the shrink of the kept decoded page for an older box stale: how long that shrink
// still runs once a stop is asked for half way through it, as a ratio to the whole shrink measured
// in the same run, on 1 and 8 threads.
#include "tests/support/png_fixtures.h"
#include "tests/support/spread_fixture.h"
#include "tests/support/temp_dir.h"
#include "viewer/pictures/page_image.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <stop_token>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const QSize BOX(1900, 1000);

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Seconds of one load from memory; the box changes a little each time, as in a drag.
double shrink_seconds(PageDecoder& decoder, const std::filesystem::path& file, int step,
                      const std::stop_token& stop = {})
{
    const Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(decoder.load(file, BOX - QSize(step % 7, step % 5), true, stop));
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Seconds from the stop request to the end of the load it was made for.
double after_stop_seconds(PageDecoder& decoder, const std::filesystem::path& file, int step, double wait)
{
    std::stop_source stop;
    Clock::time_point asked;
    std::jthread stopper([&] {
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        asked = Clock::now();
        stop.request_stop();
    });
    benchmark::DoNotOptimize(decoder.load(file, BOX - QSize(step % 7, step % 5), true, stop.get_token()));
    const Clock::time_point ended = Clock::now();
    stopper.join();
    return std::max(0.0, std::chrono::duration<double>(ended - asked).count());
}

void BM_StopHalfWay(benchmark::State& state)
{
    const TempDir dir;
    const std::filesystem::path file = dir / "spread.png";
    save_png(comic_spread(false), file);
    PageDecoder decoder(int(state.range(0)));
    decoder.load(file, BOX);
    std::vector<double> whole, after_stop;
    int step = 0;
    for (auto _ : state) {
        whole.push_back(shrink_seconds(decoder, file, ++step));
        after_stop.push_back(after_stop_seconds(decoder, file, ++step, whole.back() / 2));
    }
    state.counters["shrink_ms"] = median(whole) * 1e3;
    state.counters["after_stop_ms"] = median(after_stop) * 1e3;
    state.counters["after_stop_per_shrink"] = median(after_stop) / median(whole);
}

BENCHMARK(BM_StopHalfWay)->Arg(1)->Arg(8)->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
