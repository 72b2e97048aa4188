/*
 * Times several ways of decoding the PNG files of one folder and prints how they compare.
 * Registration gives each file its own set of benchmarks, which run later under Google Benchmark
 * and leave their figures in function-local static maps keyed by file stem. The printing function
 * joins those maps into one line per file, so the order is register, run, print. Inputs for the
 * inflate-only timings are cut out of the PNG and their output buffers sized before the clock
 * starts, so those figures hold inflating and no file reading.
 */
#include "bench/real_art_bench.h"

#include "bench/timed_loop.h"
#include "bench/whole_stream_decode.h"
#include "tests/support/spng_reference.h"
#include "tests/support/temp_dir.h"
#include "viewer/pictures/png/png_adam7.h"
#include "viewer/pictures/png/png_chunks.h"
#include "viewer/pictures/png/png.h"

#include <benchmark/benchmark.h>
#include <isa-l/igzip_lib.h>
#include <libdeflate.h>
#include <vips/vips8>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Keys carry the measure before the stem, such as "isal/page" or "ours/page"; the printing looks
// them up by the same prefixes, so both places must change together.
std::map<std::string, double>& seconds_per_file()
{
    static std::map<std::string, double> results;
    return results;
}

// Per file, the tenth, fiftieth and ninetieth percentile over steps of our decode's time over ISA-L's
// inflate-only in the step just before it: on a shared machine, the load that one step meets the
// other meets too.
struct Spread {
    // The order matters: the paired benchmark fills the three by position.
    double low, median, high;
};
// Keyed by the bare stem, without a measure prefix.
std::map<std::string, Spread>& paired_ratio_per_file()
{
    static std::map<std::string, Spread> results;
    return results;
}

// Holds an entry only for pages whose whole-stream benchmark got past its interlace check.
std::map<std::string, double>& inflated_mb_per_file()
{
    static std::map<std::string, double> results;
    return results;
}

// Order of registration, which is the order of the printed lines.
std::vector<std::string>& files_in_order()
{
    static std::vector<std::string> names;
    return names;
}

// A spread's IDAT data run together, and the size of its filtered rows.
struct IdatStream {
    // One zlib stream may be split between IDAT chunks at any byte, so it can only be inflated
    // once the pieces are joined.
    std::vector<std::uint8_t> zlib;
    std::size_t rows_bytes = 0;
};

// What the stream inflates to: every row with its filter byte, of each of the seven passes if
// interlaced.
std::size_t filtered_bytes(std::uint32_t width, std::uint32_t height, std::size_t bits, bool interlaced)
{
    // Bits round up to whole bytes, plus one filter byte per row: 10 pixels of 1 bit take 2 + 1 =
    // 3 bytes. A pass with no columns has no rows at all, so it must not count filter bytes.
    const auto rows = [bits](std::uint32_t across, std::uint32_t down) {
        return across == 0 ? 0 : std::size_t(down) * ((std::size_t(across) * bits + 7) / 8 + 1);
    };
    if (!interlaced)
        return rows(width, height);
    // An 8 × 8 picture of 24 bits a pixel takes 8 × 25 = 200 bytes plain, but 207 interlaced: the
    // same 192 bytes of pixels in 15 shorter rows.
    std::size_t bytes = 0;
    for (const Adam7Pass& pass : ADAM7_PASSES)
        bytes += rows(pass.width(width), pass.height(height));
    return bytes;
}

// Expects a complete PNG with IHDR as its first chunk, since the header fields are read at fixed
// offsets: width at 16, height at 20, bit depth at 24, colour type at 25, interlacing at 28.
IdatStream idat_stream(const QByteArray& png)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(png.constData());
    const std::uint32_t width = png_uint32(bytes + 16), height = png_uint32(bytes + 20);
    // Channels by PNG colour type; 0 stands at the numbers the format does not define. Type 6 at
    // depth 8 gives 4 × 8 = 32 bits a pixel, and a palette picture has one index per pixel.
    const int channels[] = {1, 0, 3, 1, 2, 0, 4};
    const std::size_t bits = std::size_t(channels[bytes[25]]) * bytes[24];
    IdatStream stream{{}, filtered_bytes(width, height, bits, bytes[28] != 0)};
    // Starts after the 8-byte signature. A chunk is 12 bytes of length, type and checksum around
    // its data, so the 13-byte IHDR at 8 leads to the next chunk at 33.
    for (std::size_t at = 8; at + 12 <= std::size_t(png.size());) {
        const std::uint32_t length = png_uint32(bytes + at);
        if (std::equal(bytes + at + 4, bytes + at + 8, "IDAT"))
            stream.zlib.insert(stream.zlib.end(), bytes + at + 8, bytes + at + 8 + length);
        at += 12 + std::size_t(length);
    }
    return stream;
}

// Google Benchmark may call a benchmark more than once while it settles the iteration count; each
// call overwrites the entry, so the last one stands.
template <typename Step>
void timed(benchmark::State& state, const std::string& name, Step step)
{
    seconds_per_file()[name] = seconds_per_step(state, step);
}

void isal_inflate_only(benchmark::State& state, const IdatStream& stream, std::vector<std::uint8_t>& rows)
{
    auto inflate = std::make_unique<inflate_state>();
    isal_inflate_init(inflate.get());
    // Set after the init call, which resets it; it tells ISA-L to expect the zlib wrapper instead
    // of bare deflate data.
    inflate->crc_flag = ISAL_ZLIB;
    inflate->next_in = const_cast<std::uint8_t*>(stream.zlib.data());
    inflate->avail_in = std::uint32_t(stream.zlib.size());
    inflate->next_out = rows.data();
    inflate->avail_out = std::uint32_t(rows.size());
    // Space left over means the stream held less than the header promises, which counts as a
    // failure just as an error code does.
    if (isal_inflate(inflate.get()) < 0 || inflate->avail_out != 0)
        state.SkipWithError("ISA-L cannot inflate the IDAT stream");
}

// A flat page's stream inflated whole goes into memory kept from one page to the next, as the
// picture worker's decoder keeps it.
std::uint64_t our_decode(const fs::path& file, std::vector<std::uint8_t>* keep)
{
    // Shared by all files and calls, so two decodes must not run at once on different threads.
    static WholeStreamMemory memory;
    OpenedPng png = open_png(file);
    if (!png.decoder)
        throw std::runtime_error(file.string() + ": " + png.failure.text());
    // Touching each row gives the caller a result to keep alive. The timed calls pass a null keep
    // and so leave out the conversion to RGBA.
    std::uint64_t sum = 0;
    const auto take = [&](const std::uint8_t* row) {
        sum += row[0];
        if (keep)
            append_as_rgba(row, png.decoder->width(), png.decoder->channels(), *keep);
    };
    const PictureFailure failure = png.decoder->for_each_row(take, {}, &memory);
    if (failure)
        throw std::runtime_error(file.string() + ": " + failure.text());
    return sum;
}

// Our pixels are libspng's, or the figures would compare unlike work.
bool decodes_as_libspng(const fs::path& file)
{
    // Both sides are compared as RGBA. A libspng error gives false, while a failure of our decoder
    // throws out of here.
    const QByteArray png = read_bytes(file);
    const ReferencePixels reference = spng_decode(reinterpret_cast<const std::uint8_t*>(png.constData()), std::size_t(png.size()));
    std::vector<std::uint8_t> ours;
    our_decode(file, &ours);
    return reference.error.empty() && ours == reference.rgba;
}

// The lambdas capture file and name by copy because they run long after this function has
// returned.
void register_file(const fs::path& file)
{
    const std::string name = file.stem().string();
    files_in_order().push_back(name);
    benchmark::RegisterBenchmark(("real_isal/" + name).c_str(), [file, name](benchmark::State& state) {
        const IdatStream stream = idat_stream(read_bytes(file));
        std::vector<std::uint8_t> rows(stream.rows_bytes);
        timed(state, "isal/" + name, [&] { isal_inflate_only(state, stream, rows); });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("real_libdeflate/" + name).c_str(), [file, name](benchmark::State& state) {
        const IdatStream stream = idat_stream(read_bytes(file));
        std::vector<std::uint8_t> rows(stream.rows_bytes);
        const std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater(
            libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
        timed(state, "libdeflate/" + name, [&] {
            // With a null pointer for the actual size, libdeflate succeeds only if the output
            // fills rows exactly, the same demand as in the ISA-L step.
            if (libdeflate_zlib_decompress(inflater.get(), stream.zlib.data(), stream.zlib.size(), rows.data(), rows.size(),
                                           nullptr)
                != LIBDEFLATE_SUCCESS)
                state.SkipWithError("libdeflate cannot inflate the IDAT stream");
        });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("real_spng/" + name).c_str(), [file, name](benchmark::State& state) {
        const QByteArray png = read_bytes(file);
        timed(state, "spng/" + name, [&] {
            benchmark::DoNotOptimize(spng_decode(reinterpret_cast<const std::uint8_t*>(png.constData()), std::size_t(png.size())));
        });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("real_vips/" + name).c_str(), [file, name](benchmark::State& state) {
        timed(state, "vips/" + name, [&] {
            // libvips evaluates lazily; copy_memory forces the pixels to be decoded.
            benchmark::DoNotOptimize(
                vips::VImage::pngload(file.c_str(), vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL)).copy_memory());
        });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("real_ours/" + name).c_str(), [file, name](benchmark::State& state) {
        if (!decodes_as_libspng(file))
            state.SkipWithError("our pixels differ from libspng's");
        timed(state, "ours/" + name, [&] { benchmark::DoNotOptimize(our_decode(file, nullptr)); });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("real_whole_libdeflate/" + name).c_str(), [file, name](benchmark::State& state) {
        const QByteArray png = read_bytes(file);
        // Returning before anything is stored leaves this page without a "whole/" entry, and the
        // printed line then omits that column.
        if (png[28] != 0)
            return state.SkipWithError("an interlaced page, which the whole-stream decode leaves out");
        WholeStreamDecode decode(png);
        inflated_mb_per_file()[name] = double(decode.inflated_bytes()) / 1e6;
        timed(state, "whole/" + name, [&] {
            std::uint64_t sum = 0;
            if (!decode.run(sum))
                state.SkipWithError("libdeflate cannot decode the page whole");
            benchmark::DoNotOptimize(sum);
        });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("real_paired/" + name).c_str(), [file, name](benchmark::State& state) {
        const IdatStream stream = idat_stream(read_bytes(file));
        std::vector<std::uint8_t> rows(stream.rows_bytes);
        std::vector<double> ratios;
        // Loops by itself instead of through timed, because each step needs two separate times.
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            isal_inflate_only(state, stream, rows);
            const auto inflated = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(our_decode(file, nullptr));
            const std::chrono::duration<double> ours = std::chrono::steady_clock::now() - inflated, isal = inflated - start;
            ratios.push_back(ours / isal);
        }
        std::sort(ratios.begin(), ratios.end());
        // Picked by index from the sorted ratios: of 20, those at 2, 10 and 18; a single ratio
        // serves as all three.
        paired_ratio_per_file()[name] = {ratios[ratios.size() / 10], ratios[ratios.size() / 2], ratios[ratios.size() * 9 / 10]};
    })->Unit(benchmark::kMillisecond);
}

}  // namespace

void register_real_art_benchmarks(const fs::path& corpus)
{
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(corpus))
        if (entry.path().extension() == ".png")
            files.push_back(entry.path());
    // Directory iteration has no set order; sorting keeps the output alike from run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files)
        register_file(file);
}

void print_real_art_ratios()
{
    auto& s = seconds_per_file();
    if (files_in_order().empty())
        return;
    std::printf("\nReal art in this run: our decode as a ratio to ISA-L inflating the IDAT stream alone (means of "
                "separate runs, then the median of steps that time one after the other, with its tenth and ninetieth "
                "percentile), to the faster of ISA-L's and libdeflate's inflate-only, to libspng's and to libvips' "
                "decode; libdeflate's whole-buffer inflate to ISA-L's; and, for pages not interlaced, a decode with "
                "libdeflate inflating the whole stream into memory first, to ours (MB: the inflated stream):\n");
    for (const std::string& name : files_in_order()) {
        const char* measures[] = {"ours/", "isal/", "spng/", "vips/", "libdeflate/"};
        // A benchmark filter can leave measures out. Such a file is passed over before the lookups
        // below, where operator[] would insert a zero and spoil the ratios.
        if (!std::all_of(std::begin(measures), std::end(measures), [&](const char* m) { return s.contains(m + name); })
            || !paired_ratio_per_file().contains(name))
            continue;
        const double ours = s["ours/" + name], isal = s["isal/" + name], libdeflate = s["libdeflate/" + name];
        const Spread paired = paired_ratio_per_file()[name];
        // Below 1 our decode is the faster. With ours 30 ms, ISA-L 20 and libdeflate 15, it prints
        // /isal 1.50, /fastest 2.00 and libdeflate/isal 0.75.
        std::printf("  %-24s ours %6.1f ms  /isal %5.2f, paired %5.2f (%4.2f-%4.2f)  /fastest %5.2f  /spng %5.2f  "
                    "/vips %5.2f  libdeflate/isal %5.2f",
                    name.c_str(), ours * 1e3, ours / isal, paired.median, paired.low, paired.high,
                    ours / std::min(isal, libdeflate), ours / s["spng/" + name], ours / s["vips/" + name], libdeflate / isal);
        // This ratio has our time underneath, so here a figure above 1 favours our decode.
        if (s.contains("whole/" + name))
            std::printf("  whole/ours %5.2f (%5.1f MB)", s["whole/" + name] / ours, inflated_mb_per_file()[name]);
        std::printf("\n");
    }
}
