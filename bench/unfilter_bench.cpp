// Each PNG filter and pixel size on its own: unfiltering a block of photograph-like rows with each
// set of loops the processor runs, against a plain memcpy of the same rows and against ISA-L
// inflating them from a zlib stream, all in the same run.
#include "viewer/pictures/arch/png_unfilter.h"

#include "bench/timed_loop.h"

#include <QByteArray>
#include <benchmark/benchmark.h>
#include <isa-l/igzip_lib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t WIDTH = 4000;
// About as many bytes as the decoder unfilters between two inflates.
constexpr std::size_t ROWS = 64;
const int PIXEL_BYTES[] = {1, 2, 3, 4, 6, 8};
const char* const FILTERS[] = {"none", "sub", "up", "average", "paeth"};

// Mean seconds for one block of ROWS rows. Keys are "memcpy/paeth/3", "inflate/paeth/3" or the
// name of a set of loops in place of the first part; print_ratios builds the same strings to find
// them.
std::map<std::string, double>& seconds_per_block()
{
    static std::map<std::string, double> results;
    return results;
}

// The value a filter subtracts from a byte, given its left (a), upper (b) and upper-left (c)
// neighbours. The sum for the average is taken as int, so it does not wrap at 256. Paeth takes the
// neighbour nearest to a + b - c, and ties go to a, then b: for a=10, b=20, c=12, p is 18, the
// distances are 8, 2 and 6, and b is chosen.
int predicted(int filter, int a, int b, int c)
{
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    const int paeth = pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
    const int predictions[] = {0, a, b, (a + b) / 2, paeth};
    return predictions[filter];
}

// A smooth picture with grain, as a painted or photographed page is, every row filtered alike.
struct FilteredBlock {
    // Bytes in a row with its filter-type byte, 12001 at 3 bytes a pixel. It must be declared
    // before rows, whose size is computed from it.
    std::size_t line;
    std::vector<std::uint8_t> rows;  // each with its filter-type byte
    QByteArray zlib;

    FilteredBlock(int filter, int bpp) : line(WIDTH * std::size_t(bpp) + 1), rows(ROWS * line)
    {
        // A seed fixed by the case gives the same grain in every run.
        std::mt19937 random(unsigned(filter * 16 + bpp));
        std::vector<std::uint8_t> raw(ROWS * (line - 1));
        // A ramp along the row and down the rows, a fixed offset of 40 between the bytes of a
        // pixel, and grain of 0 to 11; the sum wraps at 256.
        for (std::size_t i = 0; i < raw.size(); ++i)
            raw[i] = std::uint8_t(i / std::size_t(bpp) % WIDTH / 8 + i / (line - 1) * 2 + i % std::size_t(bpp) * 40 + random() % 12);
        const auto at = [&](std::size_t y, std::size_t i) { return int(raw[y * (line - 1) + i]); };
        for (std::size_t y = 0; y < ROWS; ++y) {
            rows[y * line] = std::uint8_t(filter);
            for (std::size_t i = 0; i < line - 1; ++i) {
                const bool left = i >= std::size_t(bpp);
                // Neighbours outside the picture count as 0. They come from raw, not from the
                // filtered rows, because unfiltering predicts from bytes already restored.
                const int a = left ? at(y, i - std::size_t(bpp)) : 0, b = y ? at(y - 1, i) : 0;
                const int c = left && y ? at(y - 1, i - std::size_t(bpp)) : 0;
                // The difference is kept modulo 256: 5 predicted as 10 is stored as 251.
                rows[y * line + 1 + i] = std::uint8_t(at(y, i) - predicted(filter, a, b, c));
            }
        }
        // qCompress writes zlib's level 6 behind a 4-byte length.
        zlib = qCompress(rows.data(), int(rows.size()), 6).mid(4);
    }
};

const FilteredBlock& block(int filter, int bpp)
{
    static std::map<int, FilteredBlock> made;
    // The key is unique because bpp stays below 16: paeth at 8 bytes is 72. A block is built on
    // first use and then shared, so the three benchmarks work on the same rows; map nodes do not
    // move, so the reference stays valid.
    return made.try_emplace(filter * 16 + bpp, filter, bpp).first->second;
}

std::string name_of(const benchmark::State& state)
{
    return std::string(FILTERS[state.range(0)]) + "/" + std::to_string(state.range(1));
}

template <typename Step>
void timed(benchmark::State& state, const std::string& name, Step step)
{
    // The library may call a benchmark several times while it looks for an iteration count; the
    // last call's mean overwrites the earlier ones.
    seconds_per_block()[name] = seconds_per_step(state, step);
}

// The rows are copied back before each unfiltering, which undoes it in place; the copy is timed
// apart and taken off.
void BM_Unfilter(benchmark::State& state)
{
    const std::vector<const PngUnfilters*> runnable = runnable_png_unfilters();
    // With a single set, index 1 is skipped before anything is stored, so the summary has no entry
    // for it.
    if (std::size_t(state.range(2)) >= runnable.size()) {
        state.SkipWithError("no second set of loops on this processor");
        return;
    }
    const PngUnfilters& loops = *runnable[std::size_t(state.range(2))];
    const FilteredBlock& filtered = block(int(state.range(0)), int(state.range(1)));
    // The zero row matches the zeros the block was filtered against above its first row.
    std::vector<std::uint8_t> work(filtered.rows.size()), zero(filtered.line);
    double spent = 0;
    for (auto _ : state) {
        std::memcpy(work.data(), filtered.rows.data(), work.size());
        const auto start = std::chrono::steady_clock::now();
        loops.lines(work.data(), zero.data(), ROWS, filtered.line - 1, int(state.range(1)));
        const std::chrono::duration<double> once = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(once.count());
        // Summed here because seconds_per_step would count the copy as well.
        spent += once.count();
        benchmark::DoNotOptimize(work.data());
    }
    seconds_per_block()[std::string(loops.name) + "/" + name_of(state)] = spent / double(state.iterations());
}

void BM_Memcpy(benchmark::State& state)
{
    const FilteredBlock& filtered = block(int(state.range(0)), int(state.range(1)));
    std::vector<std::uint8_t> work(filtered.rows.size());
    timed(state, "memcpy/" + name_of(state), [&] {
        for (std::size_t y = 0; y < ROWS; ++y)
            std::memcpy(work.data() + y * filtered.line, filtered.rows.data() + y * filtered.line, filtered.line);
        benchmark::DoNotOptimize(work.data());
    });
}

void BM_Inflate(benchmark::State& state)
{
    const FilteredBlock& filtered = block(int(state.range(0)), int(state.range(1)));
    std::vector<std::uint8_t> work(filtered.rows.size());
    inflate_state inflate;
    timed(state, "inflate/" + name_of(state), [&] {
        // Each step needs a fresh state, since inflating moves the pointers and counts on. The
        // init also resets crc_flag, so the flag is set after it.
        isal_inflate_init(&inflate);
        inflate.crc_flag = ISAL_ZLIB;
        inflate.next_in = reinterpret_cast<std::uint8_t*>(const_cast<char*>(filtered.zlib.constData()));
        inflate.avail_in = std::uint32_t(filtered.zlib.size());
        inflate.next_out = work.data();
        inflate.avail_out = std::uint32_t(work.size());
        // No room left in the output means that all the rows came out.
        if (isal_inflate(&inflate) != ISAL_DECOMP_OK || inflate.avail_out != 0)
            state.SkipWithError("the rows do not inflate");
        benchmark::DoNotOptimize(work.data());
    });
}

// Indices into FILTERS, then bytes a pixel. The latter must match PIXEL_BYTES, from which
// print_ratios makes its names. Defined above the registrations, which read it during static
// initialisation.
const std::vector<std::vector<std::int64_t>> CASES = {{0, 1, 2, 3, 4}, {1, 2, 3, 4, 6, 8}};

BENCHMARK(BM_Memcpy)->ArgsProduct(CASES)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Inflate)->ArgsProduct(CASES)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Unfilter)->ArgsProduct({CASES[0], CASES[1], {0, 1}})->UseManualTime()->Unit(benchmark::kMicrosecond);

void print_ratios()
{
    auto& s = seconds_per_block();
    std::printf("\nUnfiltering %zu rows of %zu pixels in this run, as a ratio to memcpy of the rows and to ISA-L "
                "inflating them:\n",
                ROWS, WIDTH);
    for (const PngUnfilters* loops : runnable_png_unfilters())
        for (const char* filter : FILTERS)
            for (const int bpp : PIXEL_BYTES) {
                const std::string name = std::string(filter) + "/" + std::to_string(bpp);
                const std::string ours = std::string(loops->name) + "/" + name;
                // A case may be missing after a command-line filter or a skipped set. Looking
                // first also keeps operator[] from inserting a zero to divide by.
                if (!s.contains(ours) || !s.contains("memcpy/" + name) || !s.contains("inflate/" + name))
                    continue;
                std::printf("  %-5s %-8s %d bytes a pixel  %7.1f us  /memcpy %5.2f  /inflate %5.2f\n", loops->name,
                            filter, bpp, s[ours] * 1e6, s[ours] / s["memcpy/" + name], s[ours] / s["inflate/" + name]);
            }
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    print_ratios();
    benchmark::Shutdown();
    return 0;
}
