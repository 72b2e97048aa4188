/*
 * Starts the intro's soundtrack, or logs why there is none and returns, so that the frames play on
 * in silence. It relies on start() having chosen the soundtrack file beforehand. Along the way a
 * returned text means failure, and an empty optional means that playback was accepted.
 */
#include "intro_player/widgets/intro_player.h"

#include "app/platform/native_names.h"
#include "app/platform/regular_file.h"
#include "app/rules/file_names.h"

namespace fs = std::filesystem;

namespace {

// The facility opens the file itself and would wait for ever on a FIFO named like a WAV file.
std::optional<std::string> play_regular_file(const SoundFacility& sound, const fs::path& path)
{
    // `opened` ends with this if, so the probe is gone before play_async is given the path.
    if (const OpenedFile opened = open_regular_file(path); !opened.file)
        return opened.error;
    return sound.play_async(path);
}

}  // namespace

void IntroPlayer::_start_audio()
{
    if (!sound.available) {
        log(QStringLiteral("[Intro] %1 not available or not on Windows, intro will be silent.")
                .arg(QString::fromStdString(sound.name)));
        return;
    }
    if (!soundtrack_file) {
        log(QStringLiteral("[Intro] No WAV found in Intro/, intro will be silent."));
        return;
    }
    const fs::path path = path_in(intro_dir, *soundtrack_file);
    if (const std::optional<std::string> error = play_regular_file(sound, path)) {
        log(QStringLiteral("[Intro] Audio error, continuing without sound: %1").arg(QString::fromStdString(*error)));
        return;
    }
    log(QStringLiteral("[Intro] Audio playback started from: %1").arg(display_path(path)));
}
