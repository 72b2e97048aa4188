// Opening an episode as the reader sees it: the real program in a private X display with its window
// as large as the screen, the menu's "Orvel 1" clicked, and the time from the click until the page
// box shows the first page's picture as it stays; a new program each time, so nothing of the
// picture is kept. The first page is a generated 4000 × 2800 spread, or any spread named on the
// command line (the real-art corpus of make-real-art-corpus.sh). Reported in ms and as a ratio to
// libvips decoding the same file and to Pillow opening, converting and shrinking it with its
// Lanczos filter to the page box, in the same run.
#include "app/widgets/guarded_application.h"
#include "bench/screen_probe.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/spread_fixture.h"
#include "tests/support/test_support.h"

#include <QProcess>
#include <QThread>
#include <benchmark/benchmark.h>
#include <vips/vips8>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cmath>
#include <fstream>
#include <iostream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using vips::VImage;

namespace {

const QString TITLE = QStringLiteral("Tarnwhistle Orvel Viewer");
const QSize SCREEN(1920, 1080);
const QRgb BOX = qRgb(0x11, 0x11, 0x11);
// Between looks at the screen while the first page settles, for what the runs are compared with.
constexpr int SETTLE_MS = 1000;
constexpr auto LOOK_EVERY = std::chrono::milliseconds(2);
constexpr auto GIVE_UP_AFTER = std::chrono::seconds(60);
// Cold openings per spread: enough for a worst case that comes one time in a few to show.
constexpr int FIRST_PAGES = 12;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The spread as the first of two pages, so that the program also prepares a page ahead as it would.
struct Comic {
    TempDir base;
    fs::path viewer;
    explicit Comic(bool transparent) : Comic([&](const fs::path& to) { save_png(comic_spread(transparent), to); }) {}
    explicit Comic(const fs::path& spread) : Comic([&](const fs::path& to) { fs::copy_file(spread, to); }) {}
    explicit Comic(const std::function<void(const fs::path&)>& make_first_page)
    {
        make_episode_folders(base.path());
        make_first_page(first_page());
        fs::copy_file(first_page(), base.path() / "Orvel 1" / "1-3.png");
        viewer = link_viewer_into(base.path());
    }
    fs::path first_page() const { return base.path() / "Orvel 1" / "1-1.png"; }
};

// The menu's buttons run across the window 20 pixels in from each side, so the first thing below
// the top in a column near the left edge is the first button's top border, once the menu is laid
// out across the whole window.
std::optional<QPoint> first_button(const QImage& window)
{
    constexpr int column = 30;
    const QRgb background = window.pixel(column, 0);
    int top = 0;
    while (top < window.height() && window.pixel(column, top) == background)
        ++top;
    if (top + 10 >= window.height())
        return std::nullopt;
    int right = column;
    while (right < window.width() && window.pixel(right, top) != background)
        ++right;
    if (right < window.width() - 40)
        return std::nullopt;
    return QPoint(window.width() / 2, top + 10);
}

// Empty while there is no page box on the screen.
QRect box_of(const QImage& window)
{
    QRect box;
    for (int y = 0; y < window.height(); ++y)
        for (int x = 0; x < window.width(); ++x)
            if (window.pixel(x, y) == BOX)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The program started, its window given the whole screen (there is no window manager, so it sits
// at the origin), and its menu laid out across it.
class MenuShown {
public:
    MenuShown(const VirtualDisplay& display, ScreenProbe& probe, const fs::path& viewer) : run_(display, viewer)
    {
        const std::optional<QString> window = display.wait_for_window(TITLE, 20000);
        if (!window)
            throw std::runtime_error("the viewer's window did not come");
        probe.resize(*window, SCREEN);
        const Clock::time_point start = Clock::now();
        while (!(button_ = first_button(probe.grab(QRect(QPoint(), SCREEN)))) && seconds_since(start) < 20)
            QThread::msleep(50);
        if (!button_)
            throw std::runtime_error("the menu was not laid out across the window");
        QThread::msleep(300);  // lets the program go idle
    }
    QPoint first_episode() const { return *button_; }

private:
    ViewerRun run_;
    std::optional<QPoint> button_;
};

// Where the page box is and what it shows once the first page has settled.
struct SettledPage {
    QRect box;
    std::vector<std::uint8_t> pixels;
};

// Somewhere in the box the picture hides the box's own colour: a spread may be transparent at any
// one place a look might sample.
bool picture_in_box(const QImage& screen)
{
    const QRect box = box_of(screen);
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (screen.pixel(x, y) != BOX)
                return true;
    return false;
}

// The whole screen once the picture is there and two looks some time apart find it unchanged.
QImage settled_screen(ScreenProbe& probe)
{
    const Clock::time_point start = Clock::now();
    QImage last;
    for (;;) {
        QThread::msleep(SETTLE_MS);
        QImage screen = probe.grab(QRect(QPoint(), SCREEN));
        if (screen == last && picture_in_box(screen))
            return screen;
        if (seconds_since(start) > std::chrono::duration<double>(GIVE_UP_AFTER).count())
            throw std::runtime_error("the first page did not settle");
        last = std::move(screen);
    }
}

SettledPage settled_page(const VirtualDisplay& display, ScreenProbe& probe, const fs::path& viewer)
{
    const MenuShown menu(display, probe, viewer);
    probe.click(menu.first_episode());
    const QRect box = box_of(settled_screen(probe));
    ScreenArea area(probe.display(), box);
    const std::uint8_t* pixels = area.read();
    return {box, {pixels, pixels + area.bytes()}};
}

// Three thin bands across the box, cheap enough to read every few milliseconds without taking
// the processor from the program measured.
std::vector<QRect> bands_of(QRect box)
{
    std::vector<QRect> bands;
    for (const int y : {box.top() + box.height() / 4, box.center().y(), box.bottom() - box.height() / 4})
        bands.emplace_back(box.left(), y, box.width(), 4);
    return bands;
}

// Whether the area now shows what the box settled on there.
bool shows(ScreenArea& area, const SettledPage& settled)
{
    const QRect where = area.area();
    const std::uint8_t* pixels = area.read();
    const std::size_t row = area.bytes() / std::size_t(where.height());
    const std::size_t settled_row = settled.pixels.size() / std::size_t(settled.box.height());
    const std::size_t left = std::size_t(where.left() - settled.box.left()) * 4;
    for (int y = 0; y < where.height(); ++y) {
        const std::size_t from = std::size_t(where.top() - settled.box.top() + y) * settled_row + left;
        if (std::memcmp(pixels + std::size_t(y) * row, settled.pixels.data() + from, std::size_t(where.width()) * 4) != 0)
            return false;
    }
    return true;
}

// Every band, then the whole box, as it settled.
bool settled_now(std::vector<ScreenArea>& bands, ScreenArea& box, const SettledPage& settled)
{
    for (ScreenArea& band : bands)
        if (!shows(band, settled))
            return false;
    return shows(box, settled);
}

// From the click until the box shows what it settles on; the time taken is that of the look
// that first found it.
double seconds_to_first_page(const VirtualDisplay& display, ScreenProbe& probe, const fs::path& viewer,
                             const SettledPage& settled)
{
    const MenuShown menu(display, probe, viewer);
    std::vector<ScreenArea> bands;
    for (const QRect& band : bands_of(settled.box))
        bands.emplace_back(probe.display(), band);
    ScreenArea box(probe.display(), settled.box);
    const Clock::time_point click = Clock::now();
    probe.click(menu.first_episode());
    while (seconds_since(click) < std::chrono::duration<double>(GIVE_UP_AFTER).count()) {
        const double looked = seconds_since(click);
        if (settled_now(bands, box, settled))
            return looked;
        std::this_thread::sleep_for(LOOK_EVERY);
    }
    throw std::runtime_error("the first page did not settle as before");
}

double vips_decode_seconds(const fs::path& file)
{
    const Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(VImage::pngload(file.c_str(), VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL)).copy_memory());
    return seconds_since(start);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Pillow's open, convert and Lanczos shrink to the box, timed inside Debian's own Python so that
// neither starting it nor importing Pillow counts, and warm: the median of three after a first,
// as a reader's viewer written with it would run it for every page but its first. The first in a
// fresh interpreter takes about twice as long and would flatter the program.
double pillow_seconds(const fs::path& file, QSize box)
{
    const std::string script = "import sys, time\nfrom PIL import Image\ntimes = []\nfor _ in range(4):\n"
                               "    start = time.perf_counter()\n"
                               "    Image.open(sys.argv[1]).convert('RGBA').resize((int(sys.argv[2]), int(sys.argv[3])), "
                               "Image.LANCZOS)\n    times.append(time.perf_counter() - start)\n"
                               "print(sorted(times[1:])[1])\n";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromStdString(script),
                                                      QString::fromStdString(file.string()), QString::number(box.width()),
                                                      QString::number(box.height())});
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return 0;
    return python.readAllStandardOutput().trimmed().toDouble();
}

struct Yardsticks {
    std::vector<double> vips, pillow;
};

void report(benchmark::State& state, const std::vector<double>& shown, const Yardsticks& yardsticks)
{
    const double decode = median(yardsticks.vips), worst = *std::max_element(shown.begin(), shown.end());
    state.counters["median_ms"] = median(shown) * 1e3;
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["fastest_ms"] = *std::min_element(shown.begin(), shown.end()) * 1e3;
    state.counters["worst_per_median"] = worst / median(shown);
    state.counters["vips_ms"] = decode * 1e3;
    state.counters["median_per_vips"] = median(shown) / decode;
    state.counters["worst_per_vips"] = worst / decode;
    const double pillow = median(yardsticks.pillow);
    if (pillow > 0) {
        state.counters["pillow_ms"] = pillow * 1e3;
        state.counters["median_per_pillow"] = median(shown) / pillow;
        state.counters["worst_per_pillow"] = worst / pillow;
    }
}

// The kernel's transparent huge page setting, which decides how a fault in a buffer that asks for
// huge pages is served: "enabled madvise, defrag madvise" on Debian.
std::string huge_page_setting()
{
    std::string setting;
    for (const char* name : {"enabled", "defrag"}) {
        std::ifstream file(std::string("/sys/kernel/mm/transparent_hugepage/") + name);
        std::string line;
        std::getline(file, line);
        const std::size_t open = line.find('['), close = line.find(']');
        setting += std::string(setting.empty() ? "" : ", ") + name + " " +
                   (open < close && close != std::string::npos ? line.substr(open + 1, close - open - 1) : "unknown");
    }
    return setting;
}

// Each run alternates a libvips decode, Pillow's shrink and a program.
void first_page(benchmark::State& state, const Comic& comic, const QString& label)
{
    const VirtualDisplay display(SCREEN);
    ScreenProbe probe(display.name());
    const SettledPage settled = settled_page(display, probe, comic.viewer);
    std::vector<double> shown;
    Yardsticks yardsticks;
    for (auto _ : state) {
        yardsticks.vips.push_back(vips_decode_seconds(comic.first_page()));
        yardsticks.pillow.push_back(pillow_seconds(comic.first_page(), settled.box.size()));
        shown.push_back(seconds_to_first_page(display, probe, comic.viewer, settled));
        state.SetIterationTime(shown.back());
    }
    report(state, shown, yardsticks);
    // Every opening, in order, so that two kinds of opening show as two groups.
    std::cerr << label.toStdString() << ", each opening in ms:";
    for (const double seconds : shown)
        std::cerr << ' ' << std::lround(seconds * 1e3);
    std::cerr << '\n';
    state.SetLabel(QStringLiteral("%1, box %2 x %3, huge pages: %4")
                       .arg(label)
                       .arg(settled.box.width())
                       .arg(settled.box.height())
                       .arg(QString::fromStdString(huge_page_setting()))
                       .toStdString());
}

// Argument: 1 for a spread with a transparent gutter.
void BM_FirstPage(benchmark::State& state)
{
    const bool transparent = state.range(0) != 0;
    first_page(state, Comic(transparent), transparent ? QStringLiteral("transparent") : QStringLiteral("opaque"));
}
BENCHMARK(BM_FirstPage)->Arg(0)->Arg(1)->UseManualTime()->Iterations(FIRST_PAGES)->Unit(benchmark::kMillisecond);

}  // namespace

// Any further arguments, once the benchmark library has taken its own, are spreads to open.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    GuardedApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const fs::path spread = fs::absolute(argv[i]);
        benchmark::RegisterBenchmark(("BM_FirstPage/" + spread.stem().string()).c_str(), [spread](benchmark::State& state) {
            first_page(state, Comic(spread), QString::fromStdString(spread.filename().string()));
        })->UseManualTime()->Iterations(FIRST_PAGES)->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
