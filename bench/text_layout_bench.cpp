// Companion texts in a text panel as the viewer builds it, each against an ordinary text:
// - BM_LayOutUnbrokenLine: laying out one line without a break point as long as the ordinary text,
//   in each wrap mode (offscreen);
// - BM_LongestTurn: the longest turn of the event loop from showing each hostile text (a line of
//   letters, digits, NUL characters or mixed scripts, 100,000 short lines, the longest texts)
//   until the panel holds all of it and has painted it (offscreen, so without accessibility);
// - BM_PeakMemoryPerMiB: peak resident memory per MiB of text while each of the longest texts (4
//   million empty lines, 2 million one-letter lines, a letter with 300,000 marks) goes in;
// - BM_ViewerSession: the real viewer in Xvfb turning from a page without a text to a page with
//   each hostile text, without an accessibility bus and with at-spi's bus and a screen reader
//   listening: the longest the window left a _NET_WM_PING unanswered after the key;
// - BM_LongestTextsPeakMemory: the real viewer in Xvfb with the two 4 MiB texts of millions of
//   lines side by side, with at-spi's bus, a screen reader listening and reading both texts once
//   they are in: the viewer's peak resident memory, against the same viewer without a bus.
#include "app/rules/constants.h"
#include "app/widgets/fonts.h"
#include "app/widgets/text_feed.h"
#include "app/widgets/text_view.h"
#include "tests/e2e/accessibility_bus.h"
#include "tests/e2e/accessible_texts.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/screen_reader_stand_in.h"
#include "tests/e2e/text_episode.h"
#include "tests/e2e/window_ping.h"
#include "tests/support/hostile_texts.h"
#include "tests/support/peak_memory.h"
#include "tests/support/temp_dir.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QThread>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

QString unbroken_line()
{
    return QString(ordinary_text().size(), u'x');
}

// A text panel's view, as wide as the viewer makes it, on the offscreen screen.
struct Panel {
    QWidget frame;
    QPlainTextEdit* view = make_read_only_text_view(&frame, QFont(QString::fromLatin1(UI_FONT_FAMILY), 10));
    Panel()
    {
        view->resize(320, 700);
        frame.show();
    }
};

bool holds_all(QPlainTextEdit* view)
{
    return TextFeed::of(view).complete();
}

// From showing the text until the view holds all of it and has painted it: the longest time the
// event loop did not run.
double longest_turn_seconds(Panel& panel, const QString& text)
{
    Clock::time_point start = Clock::now();
    replace_text(panel.view, text);
    double longest = seconds_since(start);
    for (int after_the_end = 0; after_the_end < 3; after_the_end += holds_all(panel.view)) {
        start = Clock::now();
        QCoreApplication::processEvents();
        longest = std::max(longest, seconds_since(start));
    }
    return longest;
}

double seconds_to_lay_out(Panel& panel, const QString& text)
{
    const Clock::time_point start = Clock::now();
    replace_text(panel.view, text);
    while (!holds_all(panel.view))
        QCoreApplication::processEvents();
    benchmark::DoNotOptimize(panel.view->grab());
    return seconds_since(start);
}

// Each iteration also lays out the ordinary text, so that the ratio holds on a busy machine.
void BM_LayOutUnbrokenLine(benchmark::State& state)
{
    Panel panel;
    panel.view->setWordWrapMode(QTextOption::WrapMode(state.range(0)));
    const QString unbroken = unbroken_line();
    const QString ordinary = ordinary_text();
    double ordinary_total = 0;
    double unbroken_total = 0;
    for (auto _ : state) {
        ordinary_total += seconds_to_lay_out(panel, ordinary);
        const double seconds = seconds_to_lay_out(panel, unbroken);
        unbroken_total += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["ratio_to_ordinary_text"] = unbroken_total / ordinary_total;
}
BENCHMARK(BM_LayOutUnbrokenLine)
    ->ArgName("wrap_mode")
    ->Arg(QTextOption::WrapAtWordBoundaryOrAnywhere)
    ->Arg(QTextOption::WordWrap)
    ->Arg(QTextOption::WrapAnywhere)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Texts as long as a companion text may be: millions of lines, and one letter with a run of
// combining marks.
std::vector<HostileText> longest_texts()
{
    return {
        {"empty_lines", QStringLiteral("\n").repeated(4000000)},
        {"letter_lines", QStringLiteral("a\n").repeated(2000000)},
        {"marks", u'e' + QString(300000, QChar(0x0301))},
    };
}

// The hostile texts, a line as long as a companion text may be and the longest texts.
std::vector<HostileText> bench_texts()
{
    std::vector<HostileText> texts = hostile_texts();
    texts.push_back({"longest_line", longest_line()});
    for (HostileText& text : longest_texts())
        texts.push_back(std::move(text));
    return texts;
}

void BM_LongestTurn(benchmark::State& state)
{
    const HostileText hostile = bench_texts().at(std::size_t(state.range(0)));
    const QString ordinary = ordinary_text();
    state.SetLabel(hostile.name);
    Panel panel;
    double ordinary_total = 0;
    double hostile_total = 0;
    for (auto _ : state) {
        ordinary_total += longest_turn_seconds(panel, ordinary);
        const double seconds = longest_turn_seconds(panel, hostile.text);
        hostile_total += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["ratio_to_ordinary_text"] = hostile_total / ordinary_total;
}
BENCHMARK(BM_LongestTurn)->ArgName("text")->DenseRange(0, 8)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Peak resident memory while a text goes into a panel, above what was resident before, per MiB
// of the text in UTF-8.
double peak_mib_per_text_mib(const QString& text)
{
    Panel panel;
    const PeakMemory peak;
    replace_text(panel.view, text);
    while (!holds_all(panel.view))
        QCoreApplication::processEvents();
    return double(peak.growth_mib()) * double(MIB) / double(text.toUtf8().size());
}

void BM_PeakMemoryPerMiB(benchmark::State& state)
{
    const HostileText text = longest_texts().at(std::size_t(state.range(0)));
    // As long as the others, so that whole MiB of growth tell.
    const QString ordinary = ordinary_text().repeated(20);
    state.SetLabel(text.name);
    for (auto _ : state) {
        const double ordinary_per_mib = peak_mib_per_text_mib(ordinary);
        const double per_mib = peak_mib_per_text_mib(text.text);
        state.counters["peak_mib_per_text_mib"] = per_mib;
        state.counters["ratio_to_ordinary_text"] = per_mib / ordinary_per_mib;
    }
}
BENCHMARK(BM_PeakMemoryPerMiB)->ArgName("text")->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

// Long enough for the longest of the texts to go in on a busy machine.
constexpr int WATCH_MS = 8000;
constexpr int BLANK_WATCH_MS = 1000;

// A page without a text before each page with one, so that its panel is shown anew, as when an
// episode opens: the ordinary text first, then each hostile text.
std::vector<HostileText> session_pages(const std::vector<HostileText>& texts)
{
    std::vector<HostileText> pages;
    for (const HostileText& text : texts) {
        pages.push_back(BLANK_PAGE);
        pages.push_back(text);
    }
    return pages;
}

void BM_ViewerSession(benchmark::State& state)
{
    std::vector<HostileText> texts{{"ordinary", ordinary_text()}};
    for (HostileText& hostile : bench_texts())
        texts.push_back(std::move(hostile));
    TempDir base;
    write_text_episode(base.path(), session_pages(texts));
    for (auto _ : state) {
        VirtualDisplay display;
        std::optional<AccessibilityBus> bus;
        std::optional<ScreenReaderStandIn> reader;
        if (state.range(0)) {
            bus.emplace(display);
            reader.emplace(*bus);
        }
        ViewerRun run(display, link_viewer_into(base.path()), {}, ViewerRun::StandardOutput::collected,
                      bus ? bus->environment() : QProcessEnvironment());
        const QString window = display.wait_for_window(QStringLiteral("Tarnwhistle Orvel Viewer"), 20000).value();
        WindowPing ping(display, window);
        ping.round_trip_ms(10000);
        QString key = QStringLiteral("space");
        double ordinary_ms = 0;
        for (const HostileText& text : texts) {
            longest_unanswered_after_key(display, ping, window, key, BLANK_WATCH_MS);
            key = QStringLiteral("Right");
            const double ms = longest_unanswered_after_key(display, ping, window, key, WATCH_MS);
            if (&text == &texts.front())
                ordinary_ms = ms;
            state.counters[std::string(text.name) + "_ms"] = ms;
            state.counters[std::string(text.name) + "_per_ordinary"] = ms / ordinary_ms;
        }
    }
}
BENCHMARK(BM_ViewerSession)->ArgName("accessibility_bus")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

// Long enough for both texts to go in on a busy machine, with a bus.
constexpr int BOTH_TEXTS_IN_MS = 15000;

struct LongestTextsPeaks {
    double before_reading_mib = 0;
    double after_reading_mib = 0;
};

LongestTextsPeaks longest_texts_peaks(const std::filesystem::path& viewer, bool with_bus)
{
    VirtualDisplay display;
    std::optional<AccessibilityBus> bus;
    std::optional<ScreenReaderStandIn> reader;
    if (with_bus) {
        bus.emplace(display);
        reader.emplace(*bus);
    }
    ViewerRun run(display, viewer, {}, ViewerRun::StandardOutput::collected, bus ? bus->environment() : QProcessEnvironment());
    const QString window = display.wait_for_window(QStringLiteral("Tarnwhistle Orvel Viewer"), 20000).value();
    display.press_keys(window, {QStringLiteral("space")});
    QThread::msleep(BOTH_TEXTS_IN_MS);
    LongestTextsPeaks peaks;
    peaks.before_reading_mib = double(peak_resident_kib(run.process_id())) / 1024.0;
    if (bus)
        benchmark::DoNotOptimize(accessible_texts(bus->connection(), run.process_id()));
    peaks.after_reading_mib = double(peak_resident_kib(run.process_id())) / 1024.0;
    return peaks;
}

void BM_LongestTextsPeakMemory(benchmark::State& state)
{
    TempDir base;
    write_side_by_side_episode(base.path());
    const std::filesystem::path viewer = link_viewer_into(base.path());
    std::vector<double> without_bus;
    std::vector<double> before_reading;
    std::vector<double> after_reading;
    for (auto _ : state) {
        without_bus.push_back(longest_texts_peaks(viewer, false).after_reading_mib);
        const LongestTextsPeaks with_bus = longest_texts_peaks(viewer, true);
        before_reading.push_back(with_bus.before_reading_mib);
        after_reading.push_back(with_bus.after_reading_mib);
    }
    const auto [least, most] = std::ranges::minmax(after_reading);
    const auto [least_without, most_without] = std::ranges::minmax(without_bus);
    state.counters["without_bus_mib_least"] = least_without;
    state.counters["without_bus_mib_most"] = most_without;
    state.counters["with_bus_before_reading_mib_most"] = std::ranges::max(before_reading);
    state.counters["with_bus_mib_least"] = least;
    state.counters["with_bus_mib_most"] = most;
    state.counters["with_bus_per_without_most"] = most / most_without;
}
BENCHMARK(BM_LongestTextsPeakMemory)->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace
