/*
 * Measures what it costs to turn a PNG page into a picture fitted to the window: bare decoding by
 * three decoders, the shrink alone, cold, warm and resized loads, and pages built to be awkward.
 * main writes the files to a folder of this process before a benchmark runs, and the benchmarks
 * find them through the `fixtures` pointer. Each benchmark leaves its mean time, and for the
 * awkward pages also peak memory and outcome, in a map under a text key. Once all have run, the
 * print functions rebuild those keys and divide the entries by one another, so a key must be
 * spelled alike on both sides.
 */
#include "bench/real_art_bench.h"
#include "bench/timed_loop.h"
#include "tests/support/peak_memory.h"
#include "tests/support/spread_fixture.h"
#include "viewer/pictures/fitted_size.h"
#include "viewer/pictures/image_cache.h"
#include "viewer/pictures/page_image.h"
#include "viewer/pictures/png/png.h"
#include "viewer/pictures/shrink/shrink.h"

#include "tests/support/png_fixtures.h"
#include "tests/support/spng_reference.h"
#include "tests/support/test_support.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <vips/vips8>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using vips::VImage;

namespace {

// At pixel ratio 2 both sides are doubled, which gives 3200 × 1800.
const QSize BOX(1600, 900);

// Mean seconds per iteration of each benchmark, for the ratios printed at the end.
std::map<std::string, double>& seconds_per_page()
{
    static std::map<std::string, double> results;
    return results;
}

// Each spread twice: as the tests write it (zlib level 6, no filters) and as most tools write a
// page (level 6, a filter chosen per row), each in two copies to alternate.
struct Fixtures {
    // Of this process alone: another checkout's run may be using the temporary folder too.
    fs::path dir = fs::temp_directory_path() / ("tnwl-page-image-bench-" + std::to_string(::getpid()));
    // Writes eight files: two kinds of transparency, two of filtering, and a byte-for-byte copy
    // "b" of each, so that the copies differ in nothing but their path.
    Fixtures()
    {
        fs::create_directories(dir);
        for (const bool transparent : {false, true})
            for (const bool filtered : {false, true}) {
                save_png(comic_spread(transparent), file(transparent, filtered), {6, filtered});
                fs::copy_file(file(transparent, filtered), file(transparent, filtered, "b"));
            }
    }
    // The hostile files live in the same folder and go with it.
    ~Fixtures() { fs::remove_all(dir); }
    // For example, file(true, true, "b") ends in "transparent-filtered-b.png" and file(false) in
    // "opaque-a.png".
    fs::path file(bool transparent, bool filtered = false, const char* copy = "a") const
    {
        return dir / (std::string(transparent ? "transparent-" : "opaque-") + (filtered ? "filtered-" : "") + copy + ".png");
    }
};

// Points at a local of main that outlives the run; it must be set before hostile_file or file_of
// is called.
const Fixtures* fixtures = nullptr;

template <typename Step>
void timed(benchmark::State& state, const std::string& name, Step step)
{
    // The library may call a benchmark several times with growing iteration counts. Assigning, not
    // adding, keeps the last call's mean.
    seconds_per_page()[name] = seconds_per_step(state, step);
}

// A failed load would time how fast errors are reported.
void load(benchmark::State& state, PageDecoder& decoder, const fs::path& file, QSize box)
{
    const ScaledPageImage loaded = decoder.load(file, box);
    if (!loaded.image)
        state.SkipWithError(loaded.failure.text().c_str());
    benchmark::DoNotOptimize(loaded);
}

// The second half of a result's key: arguments 1 and 1 give "transparent filtered". print_ratios
// lists the same four texts, so change both together.
std::string kind(const benchmark::State& state)
{
    return std::string(state.range(0) ? "transparent" : "opaque") + (state.range(1) ? " filtered" : "");
}

// Takes arguments 0 and 1 as transparent and filtered, so a benchmark that calls this must be
// registered with those two first.
fs::path file_of(const benchmark::State& state, const char* copy = "a")
{
    return fixtures->file(state.range(0) != 0, state.range(1) != 0, copy);
}

void BM_VipsDecode(benchmark::State& state)
{
    const fs::path file = file_of(state);
    timed(state, "vips/" + kind(state), [&] {
        // pngload evaluates lazily, so without copy_memory hardly more than the header would be
        // read. Copying to memory forces every pixel to be decoded.
        benchmark::DoNotOptimize(
            VImage::pngload(file.c_str(), VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL)).copy_memory());
    });
}

void BM_SpngDecode(benchmark::State& state)
{
    // Read once, ahead of the timing: this decoder works from memory, while the libvips and
    // own-decoder steps open the file on each pass.
    const QByteArray png = read_bytes(file_of(state));
    timed(state, "spng/" + kind(state), [&] {
        benchmark::DoNotOptimize(spng_decode(reinterpret_cast<const std::uint8_t*>(png.constData()), std::size_t(png.size())));
    });
}

// Our decoder alone: every row decoded and handed over, then dropped.
void BM_OurDecode(benchmark::State& state)
{
    const fs::path file = file_of(state);
    timed(state, "ours/" + kind(state), [&] {
        // Opened inside the step, so that each pass decodes from the start and the cost of opening
        // counts.
        OpenedPng png = open_png(file);
        // Adding one byte of each row gives the callback a result that the compiler can't drop, at
        // next to no cost.
        std::uint64_t sum = 0;
        const PictureFailure failure = png.decoder->for_each_row([&](const std::uint8_t* row) { sum += row[0]; });
        if (failure)
            state.SkipWithError(failure.text().c_str());
        benchmark::DoNotOptimize(sum);
    });
}

// Alternates two copies of the spread, so that every load misses the kept picture, as a page turn does.
// The third argument is the screen's pixel ratio: at 2 the box holds four times the pixels.
void BM_ColdLoad(benchmark::State& state)
{
    // Arguments 0, 1 and 2, for instance, load the opaque filtered spread into 3200 × 1800 and are
    // kept as "cold_x2/opaque filtered".
    const int ratio = int(state.range(2));
    PageDecoder decoder;
    bool flip = false;
    timed(state, (ratio == 1 ? "cold/" : "cold_x2/") + kind(state), [&] {
        flip = !flip;
        load(state, decoder, file_of(state, flip ? "a" : "b"), BOX * ratio);
    });
}

// Times the cache lookup alone: the decoding and the conversion to a pixmap happen once, before
// the loop.
void BM_WarmLoad(benchmark::State& state)
{
    ImageCache cache;
    const ImageCacheKey key{QStringLiteral("Orvel 1"), "1-2.png", BOX};
    cache.insert(key, QPixmap::fromImage(*PageDecoder().load(file_of(state), BOX).image));
    timed(state, "warm/" + kind(state), [&] { benchmark::DoNotOptimize(cache.find(key)); });
}

// A drag of the window's edge: the same file at a slightly different box each time.
void BM_ResizeStep(benchmark::State& state)
{
    const fs::path file = file_of(state);
    PageDecoder decoder;
    int step = 0;
    timed(state, "resize/" + kind(state), [&] {
        ++step;
        // Odd steps ask for 1590 × 894 and even ones for 1600 × 900, so no two loads in a row
        // share a box.
        load(state, decoder, file, BOX - QSize(step % 2 * 10, step % 2 * 6));
    });
}

// The shrink alone, from the spread decoded in memory by our decoder, with each set of Lanczos
// kernels the processor runs (argument 2: 0 the fastest, 1 the baseline when that is another);
// argument 3 the pixel ratio.
void BM_Shrink(benchmark::State& state)
{
    const std::vector<const LanczosKernels*> runnable = runnable_lanczos_kernels();
    // Returning before timed() leaves no entry in the map, and print_ratios then omits the line
    // for these kernels.
    if (std::size_t(state.range(2)) >= runnable.size()) {
        state.SkipWithError("no second set of kernels on this processor");
        return;
    }
    const LanczosKernels& kernels = *runnable[std::size_t(state.range(2))];
    OpenedPng png = open_png(file_of(state));
    const QSize size(int(png.decoder->width()), int(png.decoder->height()));
    std::vector<std::uint8_t> samples;
    samples.reserve(std::size_t(png.decoder->decoded_bytes()));
    png.decoder->for_each_row([&](const std::uint8_t* row) {
        // The decoded size divided by the height is one row's length: 4000 × 2800 in three
        // one-byte channels makes 33,600,000 / 2800 = 12,000 bytes.
        samples.insert(samples.end(), row, row + png.decoder->decoded_bytes() / std::uint64_t(size.height()));
    });
    const std::size_t row_bytes = samples.size() / std::size_t(size.height());
    // Replays the stored rows from top to bottom. It starts again at row 0 on each call, so one
    // feed serves all iterations.
    const RowFeed feed = [&](const RowTaker& take) {
        for (int y = 0; y < size.height(); ++y)
            take(samples.data() + std::size_t(y) * row_bytes);
    };
    const int ratio = int(state.range(3));
    const std::string name = std::string("shrink_") + kernels.name + (ratio == 1 ? "/" : "_x2/") + kind(state);
    timed(state, name, [&] {
        benchmark::DoNotOptimize(shrunk_as_fed(size, png.decoder->channels(), fitted_size(size, BOX * ratio), feed, 1, kernels));
    });
}

const std::vector<std::vector<std::int64_t>> KINDS = {{0, 1}, {0, 1}};

BENCHMARK(BM_VipsDecode)->ArgsProduct(KINDS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpngDecode)->ArgsProduct(KINDS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OurDecode)->ArgsProduct(KINDS)->Unit(benchmark::kMillisecond);
// Filtering is fixed at 0, since it changes how a file is stored and not the decoded samples that
// the shrink gets. The filtered kinds therefore have no shrink lines in the summary.
BENCHMARK(BM_Shrink)->ArgsProduct({{0, 1}, {0}, {0, 1}, {1, 2}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdLoad)->ArgsProduct({{0, 1}, {0, 1}, {1, 2}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WarmLoad)->ArgsProduct(KINDS)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResizeStep)->ArgsProduct(KINDS)->Unit(benchmark::kMillisecond);

// The time is a mean per load, the peak covers all loads of one benchmark, and the outcome is the
// last load's.
struct ShowCost {
    double seconds = 0;
    long peak_mib = 0;
    std::string outcome;
};

std::map<std::string, ShowCost>& show_costs()
{
    static std::map<std::string, ShowCost> costs;
    return costs;
}

// The spread's pixels with 40 compressed text chunks that would each inflate to 49 MiB.
QByteArray text_bomb_spread(const fs::path& dir)
{
    // The chunk's data starts with the keyword, its closing zero and a zero for the compression
    // method, 9 bytes in all; the length is given because the literal holds zeros. qCompress puts
    // a four-byte length before the zlib stream, which mid(4) cuts off.
    const QByteArray text = png_chunk("zTXt", QByteArray("Comment\0\0", 9) + qCompress(QByteArray(49 << 20, '\0'), 9).mid(4));
    save_png(comic_spread(false), dir / "spread.png");
    QByteArray texts;
    // Inflating all of them would take 40 × 49 = 1960 MiB.
    for (int i = 0; i < 40; ++i)
        texts += text;
    return with_chunks_after_header(read_bytes(dir / "spread.png"), texts);
}

// A tiny file whose text chunk claims 0x40000000 bytes, which is 1 GiB. left(24) keeps the chunk's
// length, type and 16 data bytes and drops its checksum. The signature (8 bytes) and the header
// chunk (25) come first, so the length to overwrite is at offset 33.
QByteArray huge_claim()
{
    QByteArray png = png_head(4, 3, 8, 6, false) + png_chunk("tEXt", "0123456789abcdef").left(24);
    return png.replace(33, 4, QByteArray("\x40\x00\x00\x00", 4));
}

// As many pixels as the spread, in 16-bit RGBA rows a million wide.
QByteArray wide_sixteen_bit(const fs::path& dir)
{
    const SamplePattern sample = [](std::uint32_t x, std::uint32_t y, int c) {
        // The cast keeps the low 16 bits, so red wraps along the row: at x = 30000, 90000 becomes
        // 24464. Alpha is opaque throughout.
        const std::uint32_t per_channel[] = {x * 3, y * 500, x % 40000, 65535};
        return std::uint16_t(per_channel[c]);
    };
    save_png({{1000000, 11, 6, 16, false, {}, {}, {}}, sample}, dir / "wide.png", {1, true});
    return read_bytes(dir / "wide.png");
}

// 3000 × 1111 pixels of noise, which deflate cannot shrink: about 10 MB of pixel data.
QByteArray noise_page()
{
    // The fixed seed makes every call return the same pixels. The comparison of the whole and the
    // split noise page rests on that.
    std::uint32_t state = 1;
    return png_bytes(rgb_picture(3000, 1111, [&](int, int) {
        state = state * 1664525u + 1013904223u;
        return Rgba{std::uint8_t(state >> 24), std::uint8_t(state >> 16), std::uint8_t(state >> 8), 255};
    }));
}

constexpr const char* NOISE = "noise_3000x1111";
constexpr const char* NOISE_SPLIT = "noise_in_1_byte_idats";

// The name is both the stem of the file's name and the key of its cost. `make` may leave helper
// files beside the one it is asked for.
struct HostileCase {
    const char* name;
    std::function<void(const fs::path& file)> make;
};

const std::vector<HostileCase>& hostile_cases()
{
    // BM_Show picks a case by its position, 0 to 7, so its registered range must follow when a
    // case is added or removed.
    static const std::vector<HostileCase> cases = {
        {"ztxt_bomb", [](const fs::path& f) { write_file(f, text_bomb_spread(f.parent_path())); }},
        {"huge_claim", [](const fs::path& f) { write_file(f, huge_claim()); }},
        {"interlaced_23600", [](const fs::path& f) { write_file(f, header_only_png(23600, 23600, 8, 6, true)); }},
        {"16bit_1000000x560", [](const fs::path& f) { write_file(f, header_only_png(1000000, 560, 16, 6, false)); }},
        {"16bit_1000000x11", [](const fs::path& f) { write_file(f, wide_sixteen_bit(f.parent_path())); }},
        {"fifo", [](const fs::path& f) { mkfifo(f.c_str(), 0600); }},
        {NOISE, [](const fs::path& f) { write_file(f, noise_page()); }},
        // The same with its pixel data in chunks of one byte each: about ten million of them.
        {NOISE_SPLIT, [](const fs::path& f) { write_file(f, with_idat_in_pieces(noise_page(), 1)); }},
    };
    return cases;
}

fs::path hostile_file(int index, const char* copy)
{
    return fixtures->dir / (std::string(hostile_cases()[std::size_t(index)].name) + "-" + copy + ".png");
}

void make_hostile_files()
{
    for (int i = 0; i < int(hostile_cases().size()); ++i) {
        const HostileCase& c = hostile_cases()[std::size_t(i)];
        c.make(hostile_file(i, "a"));
        // Copying spares generating the content twice. A FIFO can't be copied by copy_file, so it
        // is made a second time instead.
        if (fs::is_regular_file(hostile_file(i, "a")))
            fs::copy_file(hostile_file(i, "a"), hostile_file(i, "b"));
        else
            c.make(hostile_file(i, "b"));
    }
}

// Showing a page that must be decoded afresh, alternating two copies so the kept picture never
// serves; argument -1 is the plain spread the hostile files are measured against.
void BM_Show(benchmark::State& state)
{
    const int index = int(state.range(0));
    const std::string name = index < 0 ? "plain_spread" : hostile_cases()[std::size_t(index)].name;
    const auto file = [&](const char* copy) { return index < 0 ? fixtures->file(false, false, copy) : hostile_file(index, copy); };
    // Started before the decoder exists, so that whatever the decoder allocates counts towards the
    // growth.
    const PeakMemory peak;
    // References into a std::map stay valid when other entries are added.
    ShowCost& cost = show_costs()[name];
    PageDecoder decoder;
    bool flip = false;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        flip = !flip;
        const ScaledPageImage shown = decoder.load(file(flip ? "a" : "b"), BOX);
        // A refusal is a result here, not an error as in load(): its text is printed beside the
        // cost.
        cost.outcome = shown.image ? "shown" : shown.failure.text();
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    cost.seconds = spent.count() / double(state.iterations());
    cost.peak_mib = peak.growth_mib();
}

// Four passes load each copy twice. The fixed count also has every case do the same number of
// loads before its peak is read.
BENCHMARK(BM_Show)->DenseRange(-1, 7)->Iterations(4)->Unit(benchmark::kMillisecond);

constexpr const char* HUGE_SPREAD = "huge_20000x14000";

// A 20000 × 14000 spread, written once per run (which takes a while): far larger than a decoded
// page may be kept, it streams through the shrink every time.
void BM_HugeSpread(benchmark::State& state)
{
    const fs::path file = fixtures->dir / "huge.png";
    // Written before the memory reading and the clock start, so neither includes it. At 280
    // million pixels it has 25 times those of the plain spread.
    write_huge_spread(file, 20000, 14000);
    const PeakMemory peak;
    ShowCost& cost = show_costs()[HUGE_SPREAD];
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // A new decoder for each pass, so nothing is carried over from the one before.
        const ScaledPageImage shown = PageDecoder().load(file, BOX);
        cost.outcome = shown.image ? "shown" : shown.failure.text();
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    cost.seconds = spent.count() / double(state.iterations());
    cost.peak_mib = peak.growth_mib();
    fs::remove(file);
}

BENCHMARK(BM_HugeSpread)->Iterations(2)->Unit(benchmark::kSecond);

void print_cost(const char* name, const ShowCost& cost, const ShowCost& plain)
{
    // The reference peak counts as at least 1 MiB, so a growth reported as 0 doesn't lead to a
    // division by zero.
    std::printf("  %-18s time %6.3f  peak memory %6.3f  (%.1f ms, %ld MiB): %s\n", name, cost.seconds / plain.seconds,
                double(cost.peak_mib) / double(std::max(plain.peak_mib, 1L)), cost.seconds * 1e3, cost.peak_mib,
                cost.outcome.c_str());
}

void print_show_costs()
{
    auto& costs = show_costs();
    // A command-line filter may have left the plain spread out. There is then nothing to divide
    // by, and the noise comparison is omitted too.
    if (!costs.contains("plain_spread"))
        return;
    const ShowCost& plain = costs["plain_spread"];
    std::printf("\nShowing hostile files and a giant spread against a plain 4000 x 2800 spread (%.1f ms, %ld MiB peak) "
                "in this run:\n",
                plain.seconds * 1e3, plain.peak_mib);
    for (const HostileCase& c : hostile_cases())
        if (costs.contains(c.name))
            print_cost(c.name, costs[c.name], plain);
    if (costs.contains(HUGE_SPREAD))
        print_cost(HUGE_SPREAD, costs[HUGE_SPREAD], plain);
    if (costs.contains(NOISE) && costs.contains(NOISE_SPLIT)) {
        std::printf("The noise page split into one-byte IDAT chunks, against the same pixels in one chunk:\n");
        // The unsplit noise page takes the place of the plain spread as reference, so the ratios
        // show the cost of the chunks alone.
        print_cost(NOISE_SPLIT, costs[NOISE_SPLIT], costs[NOISE]);
    }
}

void print_ratios()
{
    auto& s = seconds_per_page();
    std::printf("\nRatios in this run (our decoder alone / libspng's; a page load / libvips' decoding):\n");
    for (const char* k : {"opaque", "opaque filtered", "transparent", "transparent filtered"}) {
        const std::string kind = k;
        // These two are the divisors. Another benchmark that didn't run reads as 0 through
        // operator[] and is printed as such.
        if (!s.contains("vips/" + kind) || !s.contains("spng/" + kind))
            continue;
        const double vips = s["vips/" + kind], spng = s["spng/" + kind];
        std::printf("  %-21s vips %6.1f ms  spng %6.1f ms  ours/spng %.2f  cold/vips %.2f  at ratio 2 %.2f  "
                    "resize/vips %.2f  warm %.3f ms\n",
                    k, vips * 1e3, spng * 1e3, s["ours/" + kind] / spng, s["cold/" + kind] / vips,
                    s["cold_x2/" + kind] / vips, s["resize/" + kind] / vips, s["warm/" + kind] * 1e3);
        for (const LanczosKernels* kernels : runnable_lanczos_kernels()) {
            const std::string shrink = std::string("shrink_") + kernels->name;
            // The filtered kinds end here, as does a set of kernels that the processor lacks.
            if (s.contains(shrink + "/" + kind))
                std::printf("  %-21s shrink alone with %s kernels/vips %.2f  at ratio 2 %.2f\n", "", kernels->name,
                            s[shrink + "/" + kind] / vips, s[shrink + "_x2/" + kind] / vips);
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // Must precede the application object, which chooses its platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (VIPS_INIT(argv[0]) != 0)
        return 1;
    // libvips keeps the results of recent operations; with room for none, each pass of
    // BM_VipsDecode decodes anew.
    vips_cache_set_max(0);
    benchmark::Initialize(&argc, argv);
    // Destroyed when main returns, after the summaries, and the folder is deleted with it.
    const Fixtures made;
    fixtures = &made;
    // Needs `fixtures`, because the paths are built from its folder.
    make_hostile_files();
    // The corpus of bench/make-real-art-corpus.sh, when it has been made.
    if (const char* corpus = std::getenv("TNWL_REAL_ART"))
        register_real_art_benchmarks(corpus);
    benchmark::RunSpecifiedBenchmarks();
    print_ratios();
    print_real_art_ratios();
    print_show_costs();
    benchmark::Shutdown();
    return 0;
}
