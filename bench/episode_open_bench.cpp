// Opening an episode of 100,000 files in a real main window, offscreen, with the log window open:
// the longest turn of the event loop from the opening until the first page is drawn and, for an
// episode whose files are all ignored but one, the warning's list is all in its box. Reported for
// 100,000 ignored files (one long log line and a box of 100,000 names) against 100,000 pages
// (listing and drawing alone), each opening in turn, as `longest_turn_per_pages_episode`: the
// median and the worst of the ratios, and each kind's median and worst in milliseconds.
#include "app/widgets/comic_viewer_app.h"
#include "app/widgets/text_feed.h"
#include "tests/support/png_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int FILES = 100000;
const QString kIgnoredEpisode = QStringLiteral("Orvel 1");
const QString kPagesEpisode = QStringLiteral("Orvel 2");

// A first page, a picture, and 100,000 files more, empty as only the first is drawn: pages with
// odd page numbers, or files ignored for their even ones.
void write_episode(const fs::path& folder, bool ignored)
{
    save_png(rgb_picture(40, 30, [](int, int) { return Rgba{90, 120, 150, 255}; }), folder / "1-1.png");
    for (int n = 1; n <= FILES; ++n)
        std::ofstream(folder / ("1-" + std::to_string(ignored ? 2 * n : 2 * n + 1) + ".png"));
}

// The box is closed once its whole text is in: a reader looks at it.
bool close_box_once_shown()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return false;
    auto* view = box->findChild<QPlainTextEdit*>(QStringLiteral("message_text"));
    if (view && !TextFeed::of(view).complete())
        return false;
    box->done(0);
    return true;
}

// Milliseconds of the longest turn: a timer that should fire every millisecond waits for it.
double longest_turn_ms(ComicViewerApp& app, const QString& episode)
{
    QElapsedTimer since_tick;
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, &tick, [&] { longest = std::max(longest, since_tick.restart()); });
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, &closer, [] { close_box_once_shown(); });
    tick.start();
    closer.start();
    since_tick.start();
    app.open_folder(episode);
    QElapsedTimer after;
    after.start();
    while (after.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    longest = std::max(longest, since_tick.elapsed());
    app.show_menu();
    return double(longest);
}

double median(std::vector<double> values)
{
    std::ranges::sort(values);
    return values[values.size() / 2];
}

void BM_OpenEpisodeOfHundredThousandFiles(benchmark::State& state)
{
    const TempDir base;
    make_episode_folders(base.path());
    write_episode(base / kIgnoredEpisode.toStdString(), true);
    write_episode(base / kPagesEpisode.toStdString(), false);
    ComicViewerApp app(base.path());
    app.resize(1600, 960);
    app.show();
    app.show_log_window();
    QCoreApplication::processEvents();
    std::vector<double> ignored, pages, ratios;
    for (auto _ : state) {
        pages.push_back(longest_turn_ms(app, kPagesEpisode));
        ignored.push_back(longest_turn_ms(app, kIgnoredEpisode));
        ratios.push_back(ignored.back() / pages.back());
    }
    state.counters["ignored_median_ms"] = median(ignored);
    state.counters["ignored_worst_ms"] = std::ranges::max(ignored);
    state.counters["pages_median_ms"] = median(pages);
    state.counters["pages_worst_ms"] = std::ranges::max(pages);
    state.counters["longest_turn_per_pages_episode"] = median(ratios);
    state.counters["longest_turn_per_pages_episode_worst"] = std::ranges::max(ratios);
}
BENCHMARK(BM_OpenEpisodeOfHundredThousandFiles)->Iterations(5)->Unit(benchmark::kSecond);

}  // namespace
