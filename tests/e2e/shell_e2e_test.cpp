/*
 * Runs the viewer as a user would start it, on a virtual display except in one test, and checks
 * what it leaves behind: windows, output lines, exit code and folders. The tests differ in what
 * lies around the executable beforehand, since its location decides the base folder. Each has a
 * temporary folder of its own, so none depends on another.
 */
#include "tests/e2e/e2e_support.h"
#include "tests/support/test_support.h"

#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

const QString kTitle = QStringLiteral("Tarnwhistle Orvel Viewer");
const QString kNoIntro = QStringLiteral("[Init] No Intro/ folder found, skipping intro.");

// The base holds no episode folders at first, which is what brings up the box.
TEST(ShellEndToEnd, FirstStartCreatesFoldersAndReportsThemAfterTheDelay)
{
    TempDir base;
    const fs::path program = link_viewer_into(base.path());
    VirtualDisplay display;
    ViewerRun run(display, program);

    ASSERT_TRUE(run.wait_for_line(kNoIntro, 20000)) << run.lines().join(u'\n').toStdString();
    ASSERT_TRUE(display.wait_for_window(kTitle, 20000));
    const std::optional<QString> box = display.wait_for_window(QStringLiteral("Folders created"), 20000);
    ASSERT_TRUE(box);
    // Read after the box was seen, so a box seen sooner than 800 ms after the start fails.
    EXPECT_GE(run.milliseconds_since_start(), 800);
    for (const char* name : {"Orvel 1", "Orvel 2", "Orvel 3", "Extras"})
        EXPECT_TRUE(fs::is_directory(base / name)) << name;
    // Compares the whole output, so any further line fails the test, including one about the
    // created folders.
    EXPECT_EQ(run.lines(), QStringList{kNoIntro});
}

// The episode folders exist beforehand, so no box about created folders should cover the menu or
// take the keys.
TEST(ShellEndToEnd, KeysLeaveTheMenuAloneAndClosingExitsWithZero)
{
    TempDir base;
    make_episode_folders(base.path());
    const fs::path program = link_viewer_into(base.path());
    VirtualDisplay display;
    ViewerRun run(display, program);

    const std::optional<QString> window = display.wait_for_window(kTitle, 20000);
    ASSERT_TRUE(window);
    // Let the first paint settle before comparing pictures.
    QThread::msleep(700);
    const QRect area = display.window_geometry(*window);
    const QImage before = display.screenshot().copy(area);
    display.press_keys(*window, {QStringLiteral("Escape"), QStringLiteral("Left"), QStringLiteral("Right")});
    QThread::msleep(500);
    EXPECT_EQ(display.screenshot().copy(area), before);
    // Waits 1200 ms, beyond the 800 ms that the first test sets as the box's earliest time, so
    // that a late box would still be caught.
    EXPECT_FALSE(display.wait_for_window(QStringLiteral("Folders created"), 1200));

    display.request_close(*window);
    // Comparing with an optional that holds 0 makes an empty result fail as well as a non-zero
    // code.
    EXPECT_EQ(run.wait_for_exit(10000), std::optional<int>(0)) << run.standard_error().toStdString();
    EXPECT_EQ(run.lines(), QStringList{kNoIntro});
}

TEST(ShellEndToEnd, StartPathWithSpacesAndNonAsciiCharactersWorks)
{
    TempDir root;
    const fs::path base = root / "Comics — Café Ω";
    fs::create_directory(base);
    const fs::path program = link_viewer_into(base, "viewer with spaces");
    VirtualDisplay display;
    // Started by a relative path from the parent folder: the base is the link's folder, not the working one.
    ViewerRun run(display, fs::path("Comics — Café Ω") / "viewer with spaces", root.path());

    ASSERT_TRUE(run.wait_for_line(kNoIntro, 20000));
    ASSERT_TRUE(display.wait_for_window(kTitle, 20000));
    EXPECT_TRUE(fs::is_directory(base / "Orvel 1"));
    // The working folder is the parent, so a base taken from there would put the episode folders
    // here.
    EXPECT_FALSE(fs::exists(root / "Orvel 1"));
}

TEST(ShellEndToEnd, WithoutADisplayTheProgramExitsNonZeroWithAMessage)
{
    TempDir base;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Forces the X11 platform, so that a platform chosen in the surrounding environment, such as
    // offscreen, can't let the program start without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":65000"));
    process.setProcessEnvironment(env);
    process.start(QString::fromStdString(link_viewer_into(base.path()).string()), {});
    ASSERT_TRUE(process.waitForFinished(20000));
    // Checked before the exit code, which means something only after a normal exit; an abort by
    // signal counts as CrashExit.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "it must not crash or dump core";
    EXPECT_NE(process.exitCode(), 0);
    EXPECT_FALSE(process.readAllStandardError().trimmed().isEmpty());
}

}  // namespace

namespace {

TEST(ShellEndToEnd, FromABundleTheBaseIsItsResourceDirectoryAndNothingIsCreated)
{
    TempDir bundle;
    // A real copy: the bundle is recognised by where the executable really lies.
    fs::copy_file(viewer_executable(), bundle / "tarnwhistle-orvel-viewer");
    // An empty file beside the executable marks the folder as a bundle; its presence matters here,
    // not its content.
    write_file(bundle / "tarnwhistle-bundle", "");
    fs::create_directories(bundle / "resources/Intro");
    // Only one episode folder is present, leaving Orvel 1, Orvel 3 and Extras as those a normal
    // first start would create.
    fs::create_directories(bundle / "resources/Orvel 2");
    VirtualDisplay display;
    ViewerRun run(display, bundle / "tarnwhistle-orvel-viewer");

    const QString intro = QString::fromStdString((bundle / "resources/Intro").string());
    ASSERT_TRUE(run.wait_for_line(QStringLiteral("[Init] Starting intro from folder: ") + intro, 20000))
        << run.lines().join(u'\n').toStdString();
    ASSERT_TRUE(display.wait_for_window(QStringLiteral("Tarnwhistle Orvel Viewer"), 20000));
    EXPECT_FALSE(display.wait_for_window(QStringLiteral("Folders created"), 2000));
    for (const char* name : {"Orvel 1", "Orvel 3", "Extras"}) {
        EXPECT_FALSE(fs::exists(bundle / "resources" / name)) << name;
        // Looks beside the executable too, where the base would be without the bundle.
        EXPECT_FALSE(fs::exists(bundle / name)) << name;
    }
}

}  // namespace
