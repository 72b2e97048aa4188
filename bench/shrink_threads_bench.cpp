// The shrink on 1, 2, 4 and 8 threads: a cold load (decode and shrink) and a shrink of the kept
// decoded picture, each as a ratio to one thread and to libvips' decoding of the same file.
// Files named on the command line (real painted pages, say) are measured beside the fixtures.
#include "bench/timed_loop.h"
#include "bench/vips_yardstick.h"
#include "tests/support/png_fixtures.h"
#include "tests/support/spread_fixture.h"
#include "viewer/pictures/page_image.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const QSize BOX(1600, 900);
const int THREAD_COUNTS[] = {1, 2, 4, 8};

// Each picture in two copies, so that alternating them makes every load cold.
struct Picture {
    std::string name;
    fs::path a, b;
};

std::vector<Picture>& pictures()
{
    static std::vector<Picture> all;
    return all;
}

// Mean seconds of each measure, by picture and measure.
std::map<std::string, std::map<std::string, double>>& seconds()
{
    static std::map<std::string, std::map<std::string, double>> results;
    return results;
}

// The fastest of the repetitions (--benchmark_repetitions) is kept, since other work on the machine
// only ever slows a run down.
template <typename Step>
void timed(benchmark::State& state, const std::string& measure, Step step)
{
    const double mean = seconds_per_step(state, step);
    auto& kept = seconds()[pictures()[std::size_t(state.range(0))].name];
    kept[measure] = kept.contains(measure) ? std::min(kept[measure], mean) : mean;
}

void load(benchmark::State& state, PageDecoder& decoder, const fs::path& file, QSize box)
{
    const ScaledPageImage loaded = decoder.load(file, box);
    if (!loaded.image)
        state.SkipWithError(loaded.failure.text().c_str());
    benchmark::DoNotOptimize(loaded);
}

void BM_VipsDecode(benchmark::State& state)
{
    const fs::path file = pictures()[std::size_t(state.range(0))].a;
    timed(state, "vips", [&] { decode_with_vips(file); });
}

void BM_ColdLoad(benchmark::State& state)
{
    const Picture& picture = pictures()[std::size_t(state.range(0))];
    PageDecoder decoder(int(state.range(1)));
    bool flip = false;
    timed(state, "cold/" + std::to_string(state.range(1)), [&] {
        flip = !flip;
        load(state, decoder, flip ? picture.a : picture.b, BOX);
    });
}

// A drag of the window's edge: the kept picture at a slightly different box each time.
void BM_FromMemory(benchmark::State& state)
{
    const fs::path file = pictures()[std::size_t(state.range(0))].a;
    PageDecoder decoder(int(state.range(1)));
    load(state, decoder, file, BOX);
    int step = 0;
    timed(state, "memory/" + std::to_string(state.range(1)), [&] {
        ++step;
        load(state, decoder, file, BOX - QSize(step % 2 * 10, step % 2 * 6));
    });
}

void print_ratios()
{
    std::printf("\nRatios in this run, a %d x %d box at a pixel ratio of 1 (to 1 thread; to libvips' decode):\n",
                BOX.width(), BOX.height());
    for (auto& [name, s] : seconds()) {
        std::printf("  %s: vips %.1f ms\n", name.c_str(), s["vips"] * 1e3);
        for (const char* measure : {"cold", "memory"})
            for (const int threads : THREAD_COUNTS) {
                const double t = s[measure + ("/" + std::to_string(threads))], one = s[measure + std::string("/1")];
                std::printf("    %-6s on %d: %7.1f ms  /1 thread %.2f  /vips %.2f\n", measure, threads, t * 1e3,
                            t / one, t / s["vips"]);
            }
    }
}

void add_picture(const std::string& name, const fs::path& dir, const fs::path& file)
{
    Picture picture{name, dir / (name + "-a.png"), dir / (name + "-b.png")};
    fs::copy_file(file, picture.a);
    fs::copy_file(file, picture.b);
    pictures().push_back(picture);
}

void register_benchmarks()
{
    for (std::int64_t p = 0; p < std::int64_t(pictures().size()); ++p) {
        benchmark::RegisterBenchmark("vips", BM_VipsDecode)->Arg(p)->Unit(benchmark::kMillisecond);
        for (const int threads : THREAD_COUNTS) {
            benchmark::RegisterBenchmark("cold", BM_ColdLoad)->Args({p, threads})->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("memory", BM_FromMemory)->Args({p, threads})->Unit(benchmark::kMillisecond);
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (!start_vips(argv[0]))
        return 1;
    benchmark::Initialize(&argc, argv);
    // Of this process alone: another checkout's run may be using the temporary folder too.
    const fs::path dir = fs::temp_directory_path() / ("tnwl-shrink-threads-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const bool transparent : {false, true}) {
        save_png(comic_spread(transparent), dir / "spread.png", {6, true});
        add_picture(transparent ? "fixture transparent" : "fixture opaque", dir, dir / "spread.png");
        fs::remove(dir / "spread.png");
    }
    for (int i = 1; i < argc; ++i)
        add_picture(fs::path(argv[i]).stem().string(), dir, argv[i]);
    register_benchmarks();
    benchmark::RunSpecifiedBenchmarks();
    print_ratios();
    benchmark::Shutdown();
    fs::remove_all(dir);
    return 0;
}
