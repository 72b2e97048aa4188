// A zoom step with the decoded page in memory: the exact picture of a full-HD view's region, with
// the margin kept for panning (a quarter of the view on each side, cut to the page), at each scale
// from the fitted one to 8x, as a ratio to the fitted render (the whole page shrunk to fit the view)
// timed right before it in the same step, on 4 and 8 threads. On the 4000 x 2800 fixture spreads,
// and on the real-art spreads of bench/make-real-art-corpus.sh when TNWL_REAL_ART names them.
#include "tests/support/png_fixtures.h"
#include "tests/support/spread_fixture.h"
#include "tests/support/temp_dir.h"
#include "viewer/pictures/fitted_size.h"
#include "viewer/pictures/page_image.h"
#include "viewer/pictures/zoomed_size.h"

#include <QGuiApplication>
#include <QImageReader>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

const QSize VIEW(1920, 1080);
const int THREAD_COUNTS[] = {4, 8};
// 0 stands for the fitted scale.
const double SCALES[] = {0, 0.3, 0.5, 0.75, 1, 1.5, 2, 3, 4, 8};
constexpr double GOAL_MS = 100, GOAL_PER_FITTED = 1.5;

struct Page {
    std::string name;
    fs::path file;
    QSize size;
};

std::vector<Page>& pages()
{
    static std::vector<Page> all;
    return all;
}

struct Row {
    std::string page;
    int threads;
    double scale;
    std::vector<double> zoom_ms, per_fitted;
};

std::vector<Row>& rows()
{
    static std::vector<Row> all;
    return all;
}

// One decoder at a time, kept while the steps of one page and thread count follow each other, so
// that the page is decoded once for all their scales.
PageDecoder& decoder_for(const Page& page, int threads)
{
    static std::unique_ptr<PageDecoder> decoder;
    static std::string held;
    const std::string key = page.name + "/" + std::to_string(threads);
    if (held != key) {
        decoder.reset();
        decoder = std::make_unique<PageDecoder>(threads);
        held = key;
    }
    return *decoder;
}

// The view centred on the zoomed page, with its margins, cut to the page.
QRect region_at(QSize page, double scale)
{
    const QSize zoomed = zoomed_size(page, scale);
    const QSize wanted = VIEW * 3 / 2;
    const QPoint corner((zoomed.width() - wanted.width()) / 2, (zoomed.height() - wanted.height()) / 2);
    return QRect(corner, wanted) & QRect(QPoint(), zoomed);
}

template <typename Step>
double ms_of(Step step)
{
    const Clock::time_point start = Clock::now();
    step();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_ZoomStep(benchmark::State& state)
{
    const Page& page = pages()[std::size_t(state.range(0))];
    const int threads = int(state.range(1));
    double scale = SCALES[state.range(2)];
    if (scale == 0)
        scale = double(fitted_size(page.size, VIEW).height()) / page.size.height();
    PageDecoder& decoder = decoder_for(page, threads);
    if (!decoder.load(page.file, VIEW).image) {
        state.SkipWithError("the page does not load");
        return;
    }
    Row row{page.name, threads, SCALES[state.range(2)], {}, {}};
    int step = 0;
    for (auto _ : state) {
        const double fitted = ms_of([&] { benchmark::DoNotOptimize(decoder.load(page.file, VIEW)); });
        // A pixel further each step, as a pan would ask for.
        const QRect region = region_at(page.size, scale).translated(step++ % 2, 0);
        const double zoom = ms_of([&] {
            const ScaledPageImage made = decoder.load_region(page.file, scale, region);
            if (!made.image)
                state.SkipWithError(made.failure.text().c_str());
            benchmark::DoNotOptimize(made);
        });
        row.zoom_ms.push_back(zoom);
        row.per_fitted.push_back(zoom / fitted);
    }
    state.counters["zoom_ms"] = median(row.zoom_ms);
    state.counters["per_fitted"] = median(row.per_fitted);
    rows().push_back(std::move(row));
}

void print_ratios()
{
    std::printf("\nZoom steps to the exact picture of a %d x %d view with its margins, in this run: median ms"
                " [least, most] and the median of each step's ratio to the fitted render [least, most];"
                " goal <= %.0f ms and <= %.1fx:\n",
                VIEW.width(), VIEW.height(), GOAL_MS, GOAL_PER_FITTED);
    for (const Row& row : rows()) {
        const auto [least_ms, most_ms] = std::minmax_element(row.zoom_ms.begin(), row.zoom_ms.end());
        const auto [least, most] = std::minmax_element(row.per_fitted.begin(), row.per_fitted.end());
        const std::string scale = row.scale == 0 ? "fitted" : std::to_string(row.scale).substr(0, 4);
        const bool met = median(row.zoom_ms) <= GOAL_MS && median(row.per_fitted) <= GOAL_PER_FITTED;
        std::printf("  %-22s %d threads %-6s %7.1f ms [%6.1f, %6.1f]  /fitted %5.2f [%5.2f, %5.2f]%s\n",
                    row.page.c_str(), row.threads, scale.c_str(), median(row.zoom_ms), *least_ms, *most_ms,
                    median(row.per_fitted), *least, *most, met ? "" : "  over the goal");
    }
}

void add_page(const std::string& name, const fs::path& file)
{
    pages().push_back({name, file, QImageReader(QString::fromStdString(file.string())).size()});
}

void register_benchmarks()
{
    for (std::int64_t p = 0; p < std::int64_t(pages().size()); ++p)
        for (const int threads : THREAD_COUNTS)
            for (std::int64_t s = 0; s < std::int64_t(std::size(SCALES)); ++s)
                benchmark::RegisterBenchmark((pages()[std::size_t(p)].name + "/zoom").c_str(), BM_ZoomStep)
                    ->Args({p, threads, s})
                    ->Iterations(21)
                    ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const TempDir dir;
    for (const bool transparent : {false, true}) {
        const fs::path file = dir / (transparent ? "transparent.png" : "opaque.png");
        save_png(comic_spread(transparent), file, {6, true});
        add_page(transparent ? "fixture transparent" : "fixture opaque", file);
    }
    if (const char* corpus = std::getenv("TNWL_REAL_ART"))
        for (const char* kind : {"-rgb-pillow.png", "-rgba-pillow.png"})
            for (const fs::directory_entry& entry : fs::directory_iterator(corpus))
                if (entry.path().filename().string().ends_with(kind))
                    add_page(entry.path().stem().string(), entry.path());
    register_benchmarks();
    benchmark::RunSpecifiedBenchmarks();
    print_ratios();
    benchmark::Shutdown();
    return 0;
}
