#include "app/rules/break_hints.h"
#include "app/rules/shown_form.h"
#include "app/rules/text_slices.h"
#include "tests/e2e/accessibility_bus.h"
#include "tests/e2e/accessible_texts.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/screen_reader_stand_in.h"
#include "tests/e2e/text_episode.h"
#include "tests/e2e/window_ping.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <string>

namespace {

const QString kTitle = QStringLiteral("Tarnwhistle Orvel Viewer");
// The aim is a quarter of a second, which text_layout_bench measures; here the bound leaves room
// for a machine shared with other builds, where the same turns took up to 0.41 s, and still
// catches the freezes of a text laid out whole (1.2 s for letters, 2.2 s for NULs with a bus).
constexpr int LONGEST_UNANSWERED_MS = 600;
// The window is asked all along while a text goes in, a slice a turn: long enough for every slice on
// a busy machine, but no longer than WATCH_MS.
constexpr int BLANK_WATCH_MS = 1000;
constexpr int SLICE_WATCH_MS = 150;
constexpr int WATCH_MS = 8000;
// Once the watch is over, how long a screen reader may wait for the whole text.
constexpr int WHOLE_WAIT_MS = 20000;

// What hangs while the pages turn: at-spi's registry and the screen reader, so that nobody reads
// the events that come; or the accessibility bus's daemon itself, so that nothing is carried.
enum class Hung { nothing, listeners, daemon };

// How the viewer meets the accessibility bus: not at all, or with a screen reader listening.
struct BusMode {
    const char* name;
    bool bus;
    Hung hung;
};

// The episode opens on the first hostile text; each of the others follows a page without a text,
// so that its panel is shown anew, as when the episode opens.
std::vector<HostileText> pages()
{
    std::vector<HostileText> pages;
    for (HostileText& text : hostile_texts()) {
        if (!pages.empty())
            pages.push_back(BLANK_PAGE);
        pages.push_back(std::move(text));
    }
    return pages;
}

class TextFreezeEndToEnd : public ::testing::TestWithParam<BusMode> {
protected:
    TextFreezeEndToEnd() { write_text_episode(base_.path(), pages_); }

    const std::vector<HostileText> pages_ = pages();
    TempDir base_;
};

bool shows_colour(const VirtualDisplay& display, const QString& window, QRgb colour)
{
    const QImage picture = display.screenshot().copy(display.window_geometry(window));
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) == colour)
                return true;
        }
    }
    return false;
}

// Lines joined in one paragraph may reach a screen reader either way.
QString as_read(QString held)
{
    return held.remove(BREAK_HINT).replace(QChar::LineSeparator, u'\n');
}

// The text as a panel holds it, a slice at a time: each piece of a paragraph longer than a slice
// is a paragraph.
QString held_form(const QString& text)
{
    QString form;
    for (qsizetype from = 0, end = 0; from < text.size(); from = end) {
        end = slice_end(text, from);
        form += shown_form(QStringView(text).sliced(from, end - from));
        if (ends_within_paragraph(text, end))
            form += u'\n';
    }
    return as_read(form);
}

int watch_ms(const QString& text)
{
    if (text.isEmpty())
        return BLANK_WATCH_MS;
    int slices = 0;
    for (qsizetype from = 0; from < text.size(); from = slice_end(text, from))
        ++slices;
    return std::min(WATCH_MS, BLANK_WATCH_MS + SLICE_WATCH_MS * slices);
}

bool holds_whole(const QStringList& texts, const QString& text)
{
    const QString shown = held_form(text);
    return std::ranges::any_of(texts, [&](const QString& held) { return as_read(held) == shown; });
}

bool comes_whole(const AccessibilityBus& bus, qint64 pid, const QString& text)
{
    QElapsedTimer clock;
    clock.start();
    while (!holds_whole(accessible_texts(bus.connection(), pid), text)) {
        if (clock.elapsed() > WHOLE_WAIT_MS)
            return false;
        QThread::msleep(200);
    }
    return true;
}

TEST_P(TextFreezeEndToEnd, TheWindowAnswersWhileEachHostileTextGoesIn)
{
    const BusMode mode = GetParam();
    VirtualDisplay display;
    std::optional<AccessibilityBus> bus;
    std::optional<ScreenReaderStandIn> reader;
    if (mode.bus) {
        bus.emplace(display);
        reader.emplace(*bus);
    }
    ViewerRun run(display, link_viewer_into(base_.path()), {}, ViewerRun::StandardOutput::collected,
                  bus ? bus->environment() : QProcessEnvironment());
    const std::optional<QString> window = display.wait_for_window(kTitle, 20000);
    ASSERT_TRUE(window);
    WindowPing ping(display, *window);
    ASSERT_TRUE(ping.round_trip_ms(10000)) << "the toolkit answers pings";
    std::optional<StoppedProcess> stopped_registry;
    std::optional<StoppedProcess> stopped_reader;
    if (mode.hung == Hung::listeners) {
        stopped_registry.emplace(bus->registry_process());
        stopped_reader.emplace(reader->process_id());
    }

    QString key = QStringLiteral("space");  // the first episode's button has the focus
    for (std::size_t page = 0; page < pages_.size(); ++page) {
        const HostileText& shown = pages_[page];
        std::optional<StoppedProcess> stopped_daemon;
        if (mode.hung == Hung::daemon)
            stopped_daemon.emplace(bus->daemon_process());
        const int longest = longest_unanswered_after_key(display, ping, *window, key, watch_ms(shown.text));
        stopped_daemon.reset();
        key = QStringLiteral("Right");
        EXPECT_LT(longest, LONGEST_UNANSWERED_MS) << "page " << page + 1 << ": " << shown.name;
        EXPECT_TRUE(shows_colour(display, *window, page_colour(page))) << "page " << page + 1 << " is not on screen";
        if (shown.text.isEmpty())
            continue;
        RecordProperty(std::string("longest_unanswered_ms_") + shown.name, longest);
        if (bus) {
            EXPECT_TRUE(comes_whole(*bus, run.process_id(), shown.text))
                << shown.name << ": no text of the window became the page's text, whole";
        }
    }
}

// As long as a companion text may be; watched for a few seconds each, while their first slices go in.
TEST(TextFreezeEndToEndLongest, TheWindowAnswersWhileMillionsOfLinesOrAWholeRunOfMarksGoIn)
{
    const std::vector<HostileText> pages{BLANK_PAGE,
                                         {"marks", u'e' + QString(300000, QChar(0x0301))},
                                         BLANK_PAGE,
                                         {"letter_lines", QStringLiteral("a\n").repeated(2000000)}};
    TempDir base;
    write_text_episode(base.path(), pages);
    VirtualDisplay display;
    ViewerRun run(display, link_viewer_into(base.path()));
    const std::optional<QString> window = display.wait_for_window(kTitle, 20000);
    ASSERT_TRUE(window);
    WindowPing ping(display, *window);
    ASSERT_TRUE(ping.round_trip_ms(10000));
    QString key = QStringLiteral("space");
    for (const HostileText& page : pages) {
        const int longest = longest_unanswered_after_key(display, ping, *window, key, page.text.isEmpty() ? 1000 : 3000);
        key = QStringLiteral("Right");
        EXPECT_LT(longest, LONGEST_UNANSWERED_MS) << page.name;
    }
}

INSTANTIATE_TEST_SUITE_P(, TextFreezeEndToEnd,
                         ::testing::Values(BusMode{"WithoutAnAccessibilityBus", false, Hung::nothing},
                                           BusMode{"WithAScreenReaderOnTheBus", true, Hung::nothing},
                                           BusMode{"WithTheRegistryAndTheScreenReaderHung", true, Hung::listeners},
                                           BusMode{"WithTheAccessibilityBusHung", true, Hung::daemon}),
                         [](const ::testing::TestParamInfo<BusMode>& info) { return std::string(info.param.name); });

}  // namespace
