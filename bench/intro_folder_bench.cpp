// Hostile intro folders against a plain 30-frame intro, offscreen at full HD, in the same run.
// Each run starts the player (listing, the overlay, the soundtrack's request, the first frame) and
// then shows 30 of the folder's frames one by one, as ticks would. Printed at the end, as ratios
// to the plain intro's: the start, the longest single frame (how long the window went unanswered)
// and the peak memory grown meanwhile. The sound facility is a stand-in that is always there, so
// that the soundtrack is looked for as on Windows.
#include "bench/intro_folder_fixture.h"
#include "intro_player/widgets/intro_player.h"
#include "tests/support/peak_memory.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int PLAIN_FRAMES = 30;
constexpr int SHOWN_FRAMES = 30;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Noise does not compress: stored at quality 100, the file holds every byte of the picture.
void write_noise_png(const fs::path& path, int side)
{
    QImage noise(side, side, QImage::Format_RGBA8888);
    QRandomGenerator random(7);
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<quint32*>(noise.scanLine(y));
        random.fillRange(row, qsizetype(side));
    }
    noise.save(QString::fromStdString(path.string()), "PNG", 100);
}

void write_many_files(const fs::path& folder, int count)
{
    for (int i = 0; i < count; ++i) {
        const fs::path name = folder / ("other" + std::to_string(100000 + i) + ".txt");
        ::close(::open(name.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
    }
}

struct FolderCase {
    const char* name;
    int frames;
    std::function<void(const fs::path& intro)> alter;  // after the frames and a WAV file are written
};

const std::vector<FolderCase>& folder_cases()
{
    static const std::vector<FolderCase> cases = {
        {"plain_30_frames", PLAIN_FRAMES, [](const fs::path&) {}},
        {"frames_10000", 10000, [](const fs::path&) {}},
        {"frame_100_mb", PLAIN_FRAMES, [](const fs::path& intro) {
             fs::remove(frame_path(intro, 15));
             write_noise_png(frame_path(intro, 15), 5000);
         }},
        {"frame_of_15_mib", PLAIN_FRAMES, [](const fs::path& intro) {
             fs::remove(frame_path(intro, 15));
             write_noise_png(frame_path(intro, 15), 2000);
         }},
        {"fifo_and_device_frames", PLAIN_FRAMES, [](const fs::path& intro) {
             fs::remove(frame_path(intro, 10));
             mkfifo(frame_path(intro, 10).c_str(), 0600);
             fs::remove(frame_path(intro, 20));
             fs::create_symlink("/dev/zero", frame_path(intro, 20));
         }},
        {"fifo_soundtrack", PLAIN_FRAMES, [](const fs::path& intro) {
             fs::remove(intro / "theme.wav");
             mkfifo((intro / "theme.wav").c_str(), 0600);
         }},
        {"other_files_100000", PLAIN_FRAMES, [](const fs::path& intro) { write_many_files(intro, 100000); }},
    };
    return cases;
}

const TempDir* folders = nullptr;

fs::path intro_of(const FolderCase& c) { return folders->path() / c.name; }

void make_folders()
{
    for (const FolderCase& c : folder_cases()) {
        write_frames(intro_of(c), c.frames);
        write_file(intro_of(c) / "theme.wav", "RIFF");
        c.alter(intro_of(c));
    }
}

struct PlayCost {
    double start_seconds = 0;
    double longest_frame_seconds = 0;
};

// Frames spread evenly over the whole intro.
std::vector<int> frames_to_show(int frames)
{
    std::vector<int> shown;
    for (int i = 0; i < SHOWN_FRAMES; ++i)
        shown.push_back(i * frames / SHOWN_FRAMES);
    return shown;
}

PlayCost play(const FolderCase& c)
{
    QWidget root;
    root.resize(1920, 1080);
    IntroPlayer player(&root, intro_of(c), {}, {}, 30);
    player.clock = [] { return 0.0; };
    player.sound.available = true;
    player.sound.play_async = [](const fs::path&) { return std::optional<std::string>(); };
    player.sound.stop = [] {};
    PlayCost cost;
    Clock::time_point start = Clock::now();
    player.start();
    cost.start_seconds = seconds_since(start);
    for (const int index : frames_to_show(c.frames)) {
        start = Clock::now();
        player._show_frame(index);
        cost.longest_frame_seconds = std::max(cost.longest_frame_seconds, seconds_since(start));
    }
    return cost;
}

struct CaseCost {
    PlayCost mean;
    long peak_mib = 0;
};

std::map<std::string, CaseCost>& case_costs()
{
    static std::map<std::string, CaseCost> costs;
    return costs;
}

void BM_IntroFolder(benchmark::State& state)
{
    const FolderCase& c = folder_cases()[std::size_t(state.range(0))];
    // What earlier cases freed goes back to the system, so that this one's growth is its own.
    malloc_trim(0);
    const PeakMemory peak;
    PlayCost total;
    for (auto _ : state) {
        const PlayCost cost = play(c);
        total.start_seconds += cost.start_seconds;
        total.longest_frame_seconds += cost.longest_frame_seconds;
    }
    const auto n = double(state.iterations());
    CaseCost& result = case_costs()[c.name];
    result.mean = {total.start_seconds / n, total.longest_frame_seconds / n};
    result.peak_mib = peak.growth_mib();
    state.SetLabel(c.name);
    state.counters["start_ms"] = 1e3 * result.mean.start_seconds;
    state.counters["longest_frame_ms"] = 1e3 * result.mean.longest_frame_seconds;
    state.counters["peak_growth_mib"] = double(result.peak_mib);
}
BENCHMARK(BM_IntroFolder)->DenseRange(0, 6)->Iterations(3)->Unit(benchmark::kMillisecond);

void print_ratios()
{
    auto& costs = case_costs();
    if (!costs.contains(folder_cases().front().name))
        return;
    const CaseCost& plain = costs[folder_cases().front().name];
    std::printf("\nAgainst a plain %d-frame intro (start %.1f ms, longest frame %.1f ms, %ld MiB peak) in this run:\n",
                PLAIN_FRAMES, plain.mean.start_seconds * 1e3, plain.mean.longest_frame_seconds * 1e3, plain.peak_mib);
    for (const FolderCase& c : folder_cases()) {
        if (&c == &folder_cases().front() || !costs.contains(c.name))
            continue;
        const CaseCost& cost = costs[c.name];
        std::printf("  %-24s start %7.2f  longest frame %7.2f  peak memory %7.2f  (%.1f ms, %.1f ms, %ld MiB)\n", c.name,
                    cost.mean.start_seconds / plain.mean.start_seconds,
                    cost.mean.longest_frame_seconds / plain.mean.longest_frame_seconds,
                    double(cost.peak_mib) / double(std::max(plain.peak_mib, 1L)), cost.mean.start_seconds * 1e3,
                    cost.mean.longest_frame_seconds * 1e3, cost.peak_mib);
    }
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const TempDir made;
    folders = &made;
    make_folders();
    play(folder_cases().front());  // the toolkit's one-time costs, kept out of the reference
    benchmark::RunSpecifiedBenchmarks();
    print_ratios();
    benchmark::Shutdown();
    return 0;
}
