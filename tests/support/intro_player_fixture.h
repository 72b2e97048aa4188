/*
 * Gives tests of IntroPlayer a window, a folder and a player whose clock and sound are replaced by
 * members of the fixture. A test adds frames, sets the members, makes a player and starts it, then
 * compares events, where log lines, sound calls, the finish and the overlay's end stand in the
 * order they happened. The player's callbacks point back to the fixture, so it must not outlive
 * it.
 */
#pragma once

#include "intro_player/widgets/intro_player.h"

#include "tests/support/image_fixtures.h"
#include "tests/support/test_support.h"

#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using Events = std::vector<QString>;

// The colour of frame `index`.
inline QColor colour_of(int index) { return QColor(10 * index, 200, 100); }

// An intro player over a fresh "Intro" folder in a 900 × 520 root, on a clock the test sets, with
// every log line, sound request and finish noted in order.
class IntroPlayerTest : public testing::Test {
protected:
    IntroPlayerTest()
    {
        std::filesystem::create_directory(intro);
        root.resize(900, 520);
    }

    std::unique_ptr<IntroPlayer> make_player(double fps = 30)
    {
        // The finish callback looks up the member when it is called, so a test may replace finish
        // even after the player was made.
        auto player = std::make_unique<IntroPlayer>(
            &root, intro, [this] { finish(); }, [this](const QString& line) { events.push_back(line); }, fps);
        player->clock = [this] { return now; };
        // Copied here, so a test must set sound_available before it makes the player; now and
        // play_error are read at each call and may change later.
        player->sound.available = sound_available;
        player->sound.play_async = [this](const std::filesystem::path& path) {
            events.push_back(QStringLiteral("play ") + text(path));
            return play_error;
        };
        player->sound.stop = [this] { events.push_back(QStringLiteral("stop")); };
        return player;
    }

    // Frames f00.png, f01.png, ... of one pixel each, every one its own colour.
    void add_frames(int count, QSize size = {1, 1})
    {
        for (int i = 0; i < count; ++i)
            write_png(intro / QStringLiteral("f%1.png").arg(i, 2, 10, QLatin1Char('0')).toStdString(),
                      solid_image(size.width(), size.height(), colour_of(i)));
    }

    void start_and_watch_overlay(IntroPlayer& player)
    {
        // The overlay can be watched only after start has run; if there is no frame then, no
        // "overlay down" is noted.
        player.start();
        if (player.frame) {
            QObject::connect(player.frame, &QObject::destroyed, [this] { events.push_back(QStringLiteral("overlay down")); });
        }
    }

    static QString text(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }
    QString path_of(const std::string& name) const { return text(intro / name); }
    QString loaded_line(int count, const char* tail) const
    {
        return QStringLiteral("[Intro] Loaded %1 frames from %2 %3").arg(count).arg(text(intro), QLatin1String(tail));
    }

    // Index of the frame whose colour the picture shows, or -1.
    static int shown_frame(const IntroPlayer& player)
    {
        if (!player._photo)
            return -1;
        const QColor shown = player._photo->toImage().pixelColor(0, 0);
        // Red is ten times the index, so 25 gives 250 and is the last index with a valid colour;
        // 26 would need 260.
        for (int i = 0; i < 26; ++i) {
            if (colour_of(i) == shown)
                return i;
        }
        return -1;
    }

    // Looks the label up by object name at each call and gives null when there is none.
    QLabel* picture() const { return root.findChild<QLabel*>(QStringLiteral("intro_picture")); }

    std::function<void()> finish = [this] { events.push_back(QStringLiteral("finish")); };
    TempDir dir;
    // Built from dir, so it must be declared after it. The folder itself is created in the
    // constructor's body.
    std::filesystem::path intro = dir / "Intro";
    QWidget root;
    // Time stands still until a test changes this value.
    double now = 1000.0;
    Events events;
    bool sound_available = false;
    std::optional<std::string> play_error;
};
