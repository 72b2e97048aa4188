/*
 * Times finding an episode's images, listing extras pages and resolving one page, on a generated
 * folder that the benchmarks share. The two listings are timed by hand, each beside a bare listing
 * of the same folder, and their ratio is reported as a counter. Resolving a page is timed by the
 * benchmark library itself.
 */
#include "viewer/rules/episode_scan.h"
#include "viewer/rules/resolve_page.h"

#include "tests/support/test_support.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int ENTRIES = 10'000;

// A numbered episode as readers fill it: spreads with their texts, and loose images, some with
// names in other scripts.
struct Episode {
    Episode()
    {
        int count = 0;
        for (int chapter = 1; count < ENTRIES; ++chapter) {
            // Each pass writes three files, so a full chapter has 100 odd pages and 300 files.
            // Chapter 34 stops after 34 pages, at 10,002 files, the first count not below ENTRIES.
            for (int page = 1; page < 200 && count < ENTRIES; page += 2, count += 3) {
                const std::string stem = std::to_string(chapter) + "-" + std::to_string(page);
                write_file(dir / (stem + ".png"), {});
                write_file(dir / (stem + ".txt"), {});
                write_file(dir / (page % 10 == 1 ? stem + "a.png" : stem + "-Σκίτσο Ü.png"), {});
            }
        }
    }
    TempDir dir;
};

const fs::path& episode_folder()
{
    // Built on the first call only; the callers fetch the folder before their loops, so writing
    // the files is not timed.
    static const Episode episode;
    return episode.dir.path();
}

double seconds_of(auto&& work)
{
    const auto start = std::chrono::steady_clock::now();
    // The result is a temporary that dies with this statement, so the time to free it is counted
    // too.
    benchmark::DoNotOptimize(work());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration also times a bare listing of the same folder, so that the ratio holds on a busy machine.
void report_against_bare_listing(benchmark::State& state, auto&& listing)
{
    const fs::path& folder = episode_folder();
    double bare_total = 0;
    double listing_total = 0;
    for (auto _ : state) {
        bare_total += seconds_of([&] { return list_entry_names(folder); });
        const double seconds = seconds_of([&] { return listing(folder); });
        listing_total += seconds;
        state.SetIterationTime(seconds);
    }
    // A ratio of totals: 30 ms of listing against 20 ms of bare listing gives 1.5.
    state.counters["ratio_to_bare_listing"] = listing_total / bare_total;
}

void BM_FindImagesInFolder(benchmark::State& state)
{
    report_against_bare_listing(state, find_images_in_folder);
}
BENCHMARK(BM_FindImagesInFolder)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ListExtrasPages(benchmark::State& state)
{
    report_against_bare_listing(state, list_extras_pages);
}
BENCHMARK(BM_ListExtrasPages)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ResolvePage(benchmark::State& state)
{
    const fs::path& folder = episode_folder();
    // This page is among the generated files, with its text and a loose "3-41a.png" beside it.
    for (auto _ : state)
        benchmark::DoNotOptimize(resolve_page(folder, "Orvel 1", "3-41.png"));
}
BENCHMARK(BM_ResolvePage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
