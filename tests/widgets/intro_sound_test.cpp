/*
 * Runs the intro player against a substitute sound facility and a clock set by hand, and compares
 * the recorded events in order. The fixture's sound_available and play_error decide how the
 * facility answers; log lines, play and stop requests, the overlay's removal and the finish call
 * all land in the shared `events`. Each case therefore sets the folder and the answers, clears
 * `events`, and only then makes and starts a player.
 */
#include "tests/support/intro_player_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

TEST_F(IntroPlayerTest, SoundtrackLinesAndStopRequestForEveryCase)
{
    struct Case {
        const char* what;
        bool available;
        std::vector<std::string> wavs;
        std::optional<std::string> play_error;
        Events sound_lines;  // %1 stands for the intro folder
        // False just where sound is unavailable: the stop request goes out even if no WAV was
        // found or the play request failed.
        bool stop_sent;
    };
    const Case cases[] = {
        {"not available", false, {"theme.wav"}, {},
         {"[Intro] Sound playback not available or not on Windows, intro will be silent."}, false},
        {"no WAV", true, {}, {}, {"[Intro] No WAV found in Intro/, intro will be silent."}, true},
        {"started", true, {"theme.wav"}, {},
         {"play %1/theme.wav", "[Intro] Audio playback started from: %1/theme.wav"}, true},
        {"upper case sorts first", true, {"b.wav", "A.WAV"}, {},
         {"play %1/A.WAV", "[Intro] Audio playback started from: %1/A.WAV"}, true},
        {"suffix in mixed case", true, {"Theme.Wav"}, {},
         {"play %1/Theme.Wav", "[Intro] Audio playback started from: %1/Theme.Wav"}, true},
        {"play request fails", true, {"theme.wav"}, "device busy",
         {"play %1/theme.wav", "[Intro] Audio error, continuing without sound: device busy"}, true},
    };
    for (const Case& c : cases) {
        // A WAV left from the case before could be picked in place of this one's.
        fs::remove_all(intro);
        fs::create_directory(intro);
        add_frames(1);
        for (const std::string& wav : c.wavs)
            write_file(intro / wav, "RIFF");
        sound_available = c.available;
        play_error = c.play_error;
        events.clear();
        auto player = make_player();
        start_and_watch_overlay(*player);
        // One frame at 30 fps lasts a thirtieth of a second, so a single tick one second later
        // finds the intro over and runs the whole ending.
        now += 1.0;
        player->_tick();

        Events expected{loaded_line(1, "(30 fps, ~0.0s)")};
        for (const QString& line : c.sound_lines)
            expected.push_back(QString(line).replace(QStringLiteral("%1"), text(intro)));
        // The ending has a fixed order: sound stopped, overlay removed, finish reported last.
        if (c.stop_sent)
            expected.push_back(QStringLiteral("stop"));
        expected.push_back(QStringLiteral("overlay down"));
        expected.push_back(QStringLiteral("finish"));
        EXPECT_EQ(events, expected) << c.what;
    }
}

// The sound facility opens the file itself; a FIFO would hold it, and the intro, for ever, and a
// device would play without end.
TEST_F(IntroPlayerTest, ASoundtrackThatIsNotARegularFileIsRefusedBeforePlaying)
{
    const std::pair<const char*, std::function<void(const fs::path&)>> cases[] = {
        {"FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
    };
    add_frames(1);
    sound_available = true;
    for (const auto& [what, make] : cases) {
        // Does nothing in the first round, where no such file exists, and later removes the entry
        // itself; for a symlink that is the link, not its target.
        fs::remove(intro / "theme.wav");
        make(intro / "theme.wav");
        events.clear();
        auto player = make_player();
        player->start();
        const Events expected{loaded_line(1, "(30 fps, ~0.0s)"),
                              QStringLiteral("[Intro] Audio error, continuing without sound: not a regular file")};
        // Guards the range below, which would run past the end of a shorter list.
        ASSERT_GE(events.size(), expected.size()) << what;
        EXPECT_EQ(Events(events.begin(), events.begin() + 2), expected) << what;
    }
}

}  // namespace
