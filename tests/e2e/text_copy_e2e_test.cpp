// The companion texts and the log as the real viewer gives them: what the clipboard gets from a
// panel, the log lines a hostile file name makes, and long texts under an address-space limit.
#include "tests/e2e/accessibility_bus.h"
#include "tests/e2e/accessible_texts.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/screen_reader_stand_in.h"
#include "tests/e2e/text_episode.h"
#include "tests/support/image_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>

namespace fs = std::filesystem;

namespace {

const QString kTitle = QStringLiteral("Tarnwhistle Orvel Viewer");
// Inside the left text panel, below the top bar.
const QPoint IN_LEFT_PANEL(60, 120);

// A file as Windows Notepad saves "Unicode": UTF-16 LE after its byte-order mark, CR LF line ends.
QByteArray as_notepad_unicode(const QString& text)
{
    QString crlf = text;
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    return QByteArray("\xff\xfe") + QByteArray(reinterpret_cast<const char*>(crlf.utf16()), crlf.size() * 2);
}

QString faithful_text()
{
    return QString::fromUtf16(u"NUL \u0000 BEL \u0007 ESC \u001b tab\t end\n", 27) + QString(1500, u'x') +
           QString::fromUtf16(u"\nzwsp\u200b fffd\ufffd\nשלום עולם\nhello\n");
}

// Opens the first episode and waits until its first page has been drawn.
std::optional<QString> open_first_episode(const VirtualDisplay& display, ViewerRun& run, int pages = 2)
{
    const std::optional<QString> window = display.wait_for_window(kTitle, 20000);
    if (!window)
        return std::nullopt;
    display.press_keys(*window, {QStringLiteral("space")});
    if (!run.wait_for_line(QStringLiteral("[Open] Opened Orvel 1 with %1 pages.").arg(pages), 10000))
        return std::nullopt;
    QThread::msleep(1000);
    return window;
}

TEST(TextCopyEndToEnd, ThePanelGivesTheClipboardTheTextAsReadWithTheKeyboardAndTheMouse)
{
    TempDir base;
    make_episode_folders(base.path());
    write_png(base / "Orvel 1" / "1-1.png", solid_image(200, 150, Qt::darkCyan));
    write_png(base / "Orvel 1" / "1-3.png", solid_image(200, 150, Qt::darkRed));
    write_file(base / "Orvel 1" / "1-1.txt", as_notepad_unicode(faithful_text()));
    VirtualDisplay display;
    ViewerRun run(display, link_viewer_into(base.path()));
    const std::optional<QString> window = open_first_episode(display, run);
    ASSERT_TRUE(window);

    display.click(*window, IN_LEFT_PANEL);
    display.press_keys(*window, {QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")});
    const std::optional<QString> all = display.clipboard_text();
    ASSERT_TRUE(all);
    EXPECT_TRUE(*all == faithful_text()) << all->size() << " characters: " << all->left(60).toStdString();

    // From well down the long run of x, past where its break hints begin, up to the text's start.
    display.drag(*window, QPoint(300, 420), QPoint(8, 40));
    display.press_keys(*window, {QStringLiteral("ctrl+c")});
    const std::optional<QString> dragged = display.clipboard_text();
    ASSERT_TRUE(dragged);
    EXPECT_GT(dragged->size(), 600);
    EXPECT_TRUE(faithful_text().startsWith(*dragged)) << dragged->left(60).toStdString();
}

// Standard output gets the escapes too: a file name can neither start a line that looks like the
// program's own nor, through a bidirectional override, read as another name.
TEST(TextCopyEndToEnd, ALineBreakOrABidiOverrideInAFileNameCannotSpoofALogLine)
{
    const struct {
        std::u16string name;
        QString escaped;
    } broken_pages[] = {
        {u"y\n[Open] FORGED broken.png", QStringLiteral("y\\n[Open] FORGED broken.png")},
        {u"z FORGED cute\u202egnp.exe\u2066.png", QStringLiteral("z FORGED cute\\u202egnp.exe\\u2066.png")},
    };
    TempDir base;
    make_episode_folders(base.path());
    write_png(base / "Orvel 1" / "1-1.png", solid_image(200, 150, Qt::darkCyan));
    for (const auto& page : broken_pages)
        write_file(base / "Orvel 1" / fs::path(page.name), "not a picture");
    VirtualDisplay display;
    ViewerRun run(display, link_viewer_into(base.path()));
    const std::optional<QString> window = open_first_episode(display, run, 3);
    ASSERT_TRUE(window);
    const auto names_it = [](const QString& line) { return line.contains(QStringLiteral("FORGED")); };
    for (const auto& page : broken_pages) {
        display.press_keys(*window, {QStringLiteral("Right")});
        const auto names_page = [&](const QString& line) { return line.contains(page.escaped); };
        QElapsedTimer clock;
        clock.start();
        while (std::ranges::none_of(run.lines(), names_page) && clock.elapsed() < 10000)
            QThread::msleep(100);
    }

    const QStringList lines = run.lines();
    for (const auto& page : broken_pages) {
        // Its "[Image]" line and its "[Render]" line, at every drawing.
        EXPECT_GE(std::ranges::count_if(lines, [&](const QString& line) { return line.contains(page.escaped); }), 2)
            << page.escaped.toStdString() << "\n" << lines.join(u'\n').toStdString();
    }
    for (const QString& line : lines) {
        EXPECT_FALSE(line.startsWith(QStringLiteral("[Open] FORGED"))) << line.toStdString();
        EXPECT_TRUE(line.startsWith(u'[')) << line.toStdString();
        if (names_it(line)) {
            EXPECT_TRUE(std::ranges::any_of(broken_pages, [&](const auto& page) { return line.contains(page.escaped); }))
                << line.toStdString();
        }
    }
}

// Where the first line of the left panel has dark pixels: the leftmost and the rightmost column.
std::pair<int, int> first_line_ink(const VirtualDisplay& display, const QString& window)
{
    const QImage shot = display.screenshot().copy(display.window_geometry(window));
    int left = shot.width();
    int right = -1;
    for (int y = 48; y < 110; ++y) {
        for (int x = 8; x < 320; ++x) {
            if (qGray(shot.pixel(x, y)) < 100) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return {left, right};
}

TEST(TextCopyEndToEnd, ARightToLeftParagraphSitsFlushRightAndALeftToRightOneFlushLeft)
{
    TempDir base;
    make_episode_folders(base.path());
    write_png(base / "Orvel 1" / "1-1.png", solid_image(200, 150, Qt::darkCyan));
    write_png(base / "Orvel 1" / "1-3.png", solid_image(200, 150, Qt::darkRed));
    write_file(base / "Orvel 1" / "1-1.txt", QStringLiteral("שלום עולם").toUtf8());
    write_file(base / "Orvel 1" / "1-3.txt", "hello world");
    VirtualDisplay display;
    ViewerRun run(display, link_viewer_into(base.path()));
    const std::optional<QString> window = open_first_episode(display, run);
    ASSERT_TRUE(window);
    const auto [rtl_left, rtl_right] = first_line_ink(display, *window);
    display.press_keys(*window, {QStringLiteral("Right")});
    QThread::msleep(1000);
    const auto [ltr_left, ltr_right] = first_line_ink(display, *window);

    ASSERT_GE(rtl_right, 0);
    ASSERT_GE(ltr_right, 0);
    EXPECT_GT(rtl_left, 200) << "Hebrew from " << rtl_left << " to " << rtl_right;
    EXPECT_LT(ltr_right, 120) << "English from " << ltr_left << " to " << ltr_right;
}

// A peak of at most 350 MiB for two texts of millions of lines, within an address space that
// the picture threads' memory pools fill for the most part.
constexpr long LONGEST_PEAK_KIB = 350 * 1024;

TEST(TextCopyEndToEnd, MillionsOfLinesUnderAnAddressSpaceLimitShowWhatFitsAndTheViewerGoesOn)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's shadow memory alone is larger than the limit";
#endif
    TempDir base;
    write_side_by_side_episode(base.path());
    VirtualDisplay display;
    const fs::path viewer = link_viewer_into(base.path());
    ViewerRun run(display, "prlimit", {}, ViewerRun::StandardOutput::collected, {},
                  {QStringLiteral("--as=1500000000"), QString::fromStdString(viewer.string())});
    const std::optional<QString> window = open_first_episode(display, run);
    ASSERT_TRUE(window);
    QThread::msleep(3000);
    display.press_keys(*window, {QStringLiteral("Escape"), QStringLiteral("space")});
    QThread::msleep(3000);

    EXPECT_FALSE(run.wait_for_exit(0)) << run.standard_error().toStdString();
    EXPECT_LE(peak_resident_kib(run.process_id()), LONGEST_PEAK_KIB);
    EXPECT_TRUE(display.wait_for_window(kTitle, 2000)) << "the window still answers";
    for (const QString& line : run.lines()) {
        if (line.startsWith(QStringLiteral("[Render] Text shown in part"))) {
            EXPECT_TRUE(line.contains(QStringLiteral("out of memory"))) << line.toStdString();
        }
    }
}

// Lines joined in one paragraph may reach a screen reader either way.
bool holds_all(QStringList held, const std::vector<HostileText>& texts)
{
    for (QString& text : held)
        text.replace(QChar::LineSeparator, u'\n');
    return std::ranges::all_of(texts, [&](const HostileText& text) { return held.contains(text.text); });
}

// The two texts, the views' copies and a screen reader's reads of both come to about 100 MiB; a
// layout of every line would take some 250 MiB more.
constexpr long READ_ALOUD_PEAK_KIB = 200 * 1024;

// The same two texts with a screen reader listening to every event: once in, both come to it
// whole, within the peak. text_layout_bench compares the peak with a viewer's without a bus.
TEST(TextCopyEndToEnd, MillionsOfLinesComeWholeToAScreenReader)
{
    TempDir base;
    write_side_by_side_episode(base.path());
    VirtualDisplay display;
    AccessibilityBus bus(display);
    ScreenReaderStandIn reader(bus);
    ViewerRun run(display, link_viewer_into(base.path()), {}, ViewerRun::StandardOutput::collected, bus.environment());
    ASSERT_TRUE(open_first_episode(display, run));

    const std::vector<HostileText> texts = side_by_side_texts();
    QElapsedTimer clock;
    clock.start();
    bool whole = false;
    while (!whole && clock.elapsed() < 40000) {
        whole = holds_all(accessible_texts(bus.connection(), run.process_id()), texts);
        QThread::msleep(whole ? 0 : 1000);
    }
    EXPECT_TRUE(whole) << "no two texts of the window became the spread's two texts, whole";
    const long peak_kib = peak_resident_kib(run.process_id());
    RecordProperty("peak_resident_mib", int(peak_kib / 1024));
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // Under a sanitizer its shadow memory and the freed blocks it holds back would count as well.
    EXPECT_LE(peak_kib, READ_ALOUD_PEAK_KIB);
#endif
}

}  // namespace
