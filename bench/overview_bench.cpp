// The page overview's thumbnails of 100 spreads, from the overview's showing to every row filled on
// its workers, against the same thumbnails made one after another by one PageDecoder with the
// picture threads' shrink, as the picture worker alone would make them: `ratio_to_serial`. The
// spreads are those of bench/make-real-art-corpus.sh when TNWL_REAL_ART names its folder, else one
// generated 4000 x 2800 spread a hundred times over. Also prints the thumbnails' bytes held and the
// process's peak memory growth while the overview fills in.
#include "tests/support/peak_memory.h"
#include "tests/support/png_fixtures.h"
#include "tests/support/spread_fixture.h"
#include "tests/support/temp_dir.h"
#include "viewer/pictures/page_overview_model.h"

#include <QCoreApplication>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int PAGES = 100;

std::vector<fs::path> spreads(const TempDir& scratch)
{
    std::vector<fs::path> corpus;
    if (const char* dir = std::getenv("TNWL_REAL_ART"))
        for (const fs::directory_entry& entry : fs::directory_iterator(dir))
            if (entry.path().extension() == ".png")
                corpus.push_back(entry.path());
    std::sort(corpus.begin(), corpus.end());
    if (corpus.empty()) {
        save_png(comic_spread(false), scratch / "spread.png", {1, true});
        corpus.push_back(scratch / "spread.png");
    }
    std::vector<fs::path> pages;
    for (int page = 0; page < PAGES; ++page)
        pages.push_back(corpus[std::size_t(page) % corpus.size()]);
    return pages;
}

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double serial_seconds(const std::vector<fs::path>& pages)
{
    PageDecoder decoder;
    const auto start = std::chrono::steady_clock::now();
    for (const fs::path& page : pages)
        benchmark::DoNotOptimize(decoder.load(page, QSize(THUMBNAIL_SIDE, THUMBNAIL_SIDE), false));
    return seconds_since(start);
}

double overview_seconds(PageOverviewModel& model, const std::vector<fs::path>& pages)
{
    const auto start = std::chrono::steady_clock::now();
    model.show_pages(PAGES, 0, [&](int index) { return pages[std::size_t(index)]; });
    while (model.loading()) {
        QCoreApplication::processEvents();
        QThread::usleep(200);
    }
    QCoreApplication::processEvents();
    return seconds_since(start);
}

void BM_OverviewOfAHundredSpreads(benchmark::State& state)
{
    const TempDir scratch;
    const std::vector<fs::path> pages = spreads(scratch);
    PageOverviewModel model;
    for (auto _ : state) {
        const double serial = serial_seconds(pages);
        const PeakMemory peak;
        const double overview = overview_seconds(model, pages);
        state.counters["overview_peak_growth_MiB"] = double(peak.growth_mib());
        state.SetIterationTime(overview);
        state.counters["ratio_to_serial"] = overview / serial;
        state.counters["overview_s"] = overview;
        state.counters["serial_s"] = serial;
    }
    state.counters["workers"] = ThumbnailLoader::default_workers();
    state.counters["held_MiB"] = double(model.held_bytes()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_OverviewOfAHundredSpreads)->UseManualTime()->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

}  // namespace
