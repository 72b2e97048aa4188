#include "tests/comic_spreads.h"
#include "viewer/image_cache.h"
#include "viewer/image_reader.h"
#include "viewer/page_image.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <vips/vips8>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;
using vips::VImage;

namespace {

const QSize BOX(1600, 900);

// Mean seconds per iteration of each benchmark, for the ratios printed at the end.
std::map<std::string, double>& seconds_per_page()
{
    static std::map<std::string, double> results;
    return results;
}

struct Fixtures {
    fs::path dir = fs::temp_directory_path() / "tnwl-page-image-bench";
    Fixtures()
    {
        fs::create_directories(dir);
        for (const bool transparent : {false, true})
            for (const char* copy : {"a", "b"})
                comic_spread(transparent).pngsave(file(transparent, copy).c_str());
    }
    ~Fixtures() { fs::remove_all(dir); }
    fs::path file(bool transparent, const char* copy = "a") const
    {
        return dir / ((transparent ? std::string("transparent-") : std::string("opaque-")) + copy + ".png");
    }
};

const Fixtures* fixtures = nullptr;

// Times the loop itself, so that the summary can divide one benchmark by another.
template <typename Step>
void timed(benchmark::State& state, const std::string& name, Step step)
{
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        step();
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    seconds_per_page()[name] = spent.count() / double(state.iterations());
}

// A failed load would time how fast errors are reported.
void load(benchmark::State& state, PageDecoder& decoder, const fs::path& file, QSize box)
{
    const ScaledPageImage loaded = decoder.load(file, box);
    if (!loaded.image)
        state.SkipWithError(loaded.error.toStdString().c_str());
    benchmark::DoNotOptimize(loaded);
}

std::string kind(const benchmark::State& state) { return state.range(0) ? "transparent" : "opaque"; }

void BM_Decode(benchmark::State& state)
{
    const fs::path file = fixtures->file(state.range(0) != 0);
    timed(state, "decode/" + kind(state), [&] {
        benchmark::DoNotOptimize(
            VImage::pngload(file.c_str(), VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL)).copy_memory());
    });
}

// Alternates two copies of the spread, so that every load misses the kept picture, as a page turn does.
void BM_ColdLoad(benchmark::State& state)
{
    const bool transparent = state.range(0) != 0;
    PageDecoder decoder;
    bool flip = false;
    timed(state, "cold/" + kind(state), [&] {
        flip = !flip;
        load(state, decoder, fixtures->file(transparent, flip ? "a" : "b"), BOX);
    });
}

void BM_WarmLoad(benchmark::State& state)
{
    ImageCache cache;
    const ImageCacheKey key{QStringLiteral("Orvel 1"), "1-2.png", BOX};
    cache.insert(key, QPixmap::fromImage(*PageDecoder().load(fixtures->file(state.range(0) != 0), BOX).image));
    timed(state, "warm/" + kind(state), [&] { benchmark::DoNotOptimize(cache.find(key)); });
}

// A drag of the window's edge: the same file at a slightly different box each time.
void BM_ResizeStep(benchmark::State& state)
{
    const fs::path file = fixtures->file(state.range(0) != 0);
    PageDecoder decoder;
    int step = 0;
    timed(state, "resize/" + kind(state), [&] {
        ++step;
        load(state, decoder, file, BOX - QSize(step % 2 * 10, step % 2 * 6));
    });
}

BENCHMARK(BM_Decode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WarmLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResizeStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void print_ratios()
{
    auto& s = seconds_per_page();
    std::printf("\nRatios against decoding the same spread in this run:\n");
    for (const char* k : {"opaque", "transparent"}) {
        const std::string kind = k;
        if (!s.contains("decode/" + kind))
            continue;
        const double decode = s["decode/" + kind];
        std::printf("  %-12s decode %7.1f ms  cold/decode %.2f  resize/decode %.2f  warm %.3f ms\n", k, decode * 1e3,
                    s["cold/" + kind] / decode, s["resize/" + kind] / decode, s["warm/" + kind] * 1e3);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ensure_image_reader_started();
    benchmark::Initialize(&argc, argv);
    const Fixtures made;
    fixtures = &made;
    benchmark::RunSpecifiedBenchmarks();
    print_ratios();
    benchmark::Shutdown();
    return 0;
}
