/*
 * Constructs the real application window over a temporary base directory and follows, mainly
 * through its log lines, how the intro covers the window and then gives way to the menu. The
 * directory has to be filled before the window is made, because the constructor already starts the
 * intro and logs its first lines. What happens later needs a running event loop, so the tests wait
 * for the finish line instead of sleeping. Clocks start before construction, which keeps a
 * measured time from coming out shorter than the intro itself.
 */
#include "app/widgets/comic_viewer_app.h"
#include "intro_player/widgets/intro_player.h"

#include "tests/support/image_fixtures.h"
#include "tests/support/qt_printers.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Compared as whole lines, so a change to the program's wording must be repeated here. The finish
// line also serves as the signal that wait_for_line polls for.
const QString kSilent = QStringLiteral("[Intro] Sound playback not available or not on Windows, intro will be silent.");
const QString kFinished = QStringLiteral("[Init] Intro finished, showing menu.");

// A base directory with an intro of `frames` frames of 4 × 3 pixels; the episode folders are
// made too unless the test wants them created by the program.
struct IntroBase {
    explicit IntroBase(int frames, bool with_episodes = true)
    {
        fs::create_directory(intro);
        // Counting from 100 keeps the names three digits wide up to 900 frames, so alphabetical
        // and numeric order agree.
        for (int i = 0; i < frames; ++i)
            write_png(intro / ("frame" + std::to_string(100 + i) + ".png"), solid_image(4, 3, QColor(200, 40, 40)));
        if (with_episodes) {
            make_episode_folders(base.path());
        }
    }
    QString intro_text() const { return QString::fromStdString(intro.string()); }

    TempDir base;
    // Must stay below `base`: members are initialised in declaration order, and this one reads
    // base.path().
    fs::path intro = base / "Intro";
};

// Null when no overlay exists, so the tests use the result as a yes or no.
QFrame* overlay_of(const ComicViewerApp& app) { return app.findChild<QFrame*>(QStringLiteral("intro_overlay")); }

// Runs the event loop while it waits, which lets the intro's timers fire; false if the line has
// not come within the timeout.
bool wait_for_line(const ComicViewerApp& app, const QString& line, int timeout_ms)
{
    return QTest::qWaitFor([&] { return app.log_messages.contains(line); }, timeout_ms);
}

TEST(IntroHandOff, IntroPlaysOverTheWindowThenTheMenuIsShown)
{
    // Nine frames at 30 fps last 0.3 s, hence the "~0.3s" in the log and the 300 ms lower bound
    // below.
    IntroBase setup(9);
    QElapsedTimer clock;
    clock.start();
    ComicViewerApp app(setup.base.path());
    const QStringList started = {
        QStringLiteral("[Init] Starting intro from folder: ") + setup.intro_text(),
        QStringLiteral("[Intro] Loaded 9 frames from %1 (30 fps, ~0.3s)").arg(setup.intro_text()),
        kSilent,
    };
    EXPECT_EQ(app.log_messages, started);
    ASSERT_TRUE(app.intro_player);
    EXPECT_TRUE(overlay_of(app));
    // isHidden asks about the frame alone, whereas isVisible would also depend on the window
    // around it being shown.
    EXPECT_TRUE(app.menu_frame->isHidden()) << "the menu waits for the intro";

    ASSERT_TRUE(wait_for_line(app, kFinished, 5000));
    EXPECT_GE(clock.elapsed(), 300);
    EXPECT_EQ(app.log_messages, started + QStringList{kFinished});
    EXPECT_FALSE(overlay_of(app));
    EXPECT_TRUE(app.menu_frame->isVisible());
}

TEST(IntroHandOff, OverlayLiesAboveBothScreens)
{
    IntroBase setup(30);
    ComicViewerApp app(setup.base.path());
    app.show();
    QFrame* overlay = overlay_of(app);
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->geometry(), app.rect());
    const QPoint centre = app.rect().center();
    QWidget* top = app.childAt(centre);
    ASSERT_TRUE(top);
    // childAt gives the deepest child at the point, so a widget inside the overlay is as good an
    // answer as the overlay itself.
    EXPECT_TRUE(top == overlay || overlay->isAncestorOf(top)) << top->objectName().toStdString();
}

TEST(IntroHandOff, IntroFolderWithoutFramesShowsTheMenuDuringConstruction)
{
    IntroBase setup(0);
    write_file(setup.intro / "theme.wav", "RIFF");
    ComicViewerApp app(setup.base.path());
    const QStringList expected = {
        QStringLiteral("[Init] Starting intro from folder: ") + setup.intro_text(),
        QStringLiteral("[Intro] No PNG frames in %1, skipping intro.").arg(setup.intro_text()),
        kFinished,
    };
    // No event loop has run yet, so the finish line can only have been logged inside the
    // constructor.
    EXPECT_EQ(app.log_messages, expected);
    EXPECT_FALSE(app.menu_frame->isHidden());
    EXPECT_FALSE(overlay_of(app));
}

TEST(IntroHandOff, IntroFolderThatCannotBeListedIsSkipped)
{
    IntroBase setup(2);
    if (!make_unlistable(setup.intro))
        GTEST_SKIP() << "no unlistable folder can be made here";
    ComicViewerApp app(setup.base.path());
    // Two lines and no finish line: a failed start shows the menu by another path than an intro
    // that ends. The reason after the prefix is the system's, so just the prefix is compared.
    ASSERT_EQ(app.log_messages.size(), 2);
    EXPECT_TRUE(app.log_messages[1].startsWith(QStringLiteral("[Init] Intro startup failed, skipping intro: ")));
    EXPECT_FALSE(app.menu_frame->isHidden());
}

TEST(IntroHandOff, EscapeLaysTheMenuOutBeneathWithoutShorteningTheIntro)
{
    // Twelve frames at 30 fps last 0.4 s; an intro cut short by Escape would miss the 400 ms bound
    // below.
    IntroBase setup(12);
    QElapsedTimer clock;
    clock.start();
    ComicViewerApp app(setup.base.path());
    app.show();
    QApplication::setActiveWindow(&app);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&app));
    QTest::keyClick(&app, Qt::Key_Escape);

    EXPECT_FALSE(app.menu_frame->isHidden()) << "laid out beneath the overlay";
    QFrame* overlay = overlay_of(app);
    ASSERT_TRUE(overlay);
    QWidget* top = app.childAt(app.rect().center());
    EXPECT_TRUE(top == overlay || overlay->isAncestorOf(top));

    ASSERT_TRUE(wait_for_line(app, kFinished, 5000));
    EXPECT_GE(clock.elapsed(), 400);
    EXPECT_FALSE(overlay_of(app));
    EXPECT_TRUE(app.menu_frame->isVisible());
}

TEST(IntroHandOff, FoldersCreatedBoxComesUpOverThePlayingIntroWhoseClockRunsOn)
{
    IntroBase setup(36, false);  // 1.2 seconds
    QElapsedTimer clock;
    clock.start();
    ComicViewerApp app(setup.base.path());
    app.show();

    bool overlay_up_when_box_came = false;
    qint64 finished_at = -1;
    bool finished_while_box_open = false;
    // Runs inside the box's own event loop. The overlay is looked at first, since it goes when the
    // intro ends; then the wait keeps the box open until the finish line. Returns false while no
    // box is up, so that the loop below tries again.
    const auto close_box_after_intro = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return false;
        overlay_up_when_box_came = overlay_of(app) != nullptr;
        finished_while_box_open = wait_for_line(app, kFinished, 5000) && box->isVisible();
        finished_at = clock.elapsed();
        box->accept();
        return true;
    };
    bool box_seen = false;
    // The box blocks whoever opens it, so it has to be closed from a timer: the shot fires after
    // 10 ms, within the 20 ms wait or in the box's nested loop.
    while (!box_seen && clock.elapsed() < 5000) {
        QTimer::singleShot(10, &app, [&] { box_seen = close_box_after_intro(); });
        QTest::qWait(20);
    }
    ASSERT_TRUE(box_seen);
    EXPECT_TRUE(overlay_up_when_box_came);
    EXPECT_TRUE(finished_while_box_open);
    EXPECT_GE(finished_at, 1200);
    EXPECT_LT(finished_at, 3000) << "the open box must not hold the intro's clock";
}

}  // namespace
