#include "app/rules/constants.h"
#include "intro_player/widgets/intro_player.h"

#include "app/platform/native_names.h"
#include "app/platform/regular_file.h"
#include "app/rules/file_names.h"
#include "intro_player/rules/intro_folder.h"

namespace fs = std::filesystem;

namespace {

// The facility opens the file itself and would wait for ever on a FIFO named like a WAV file.
std::optional<std::string> play_regular_file(const SoundFacility& sound, const fs::path& path)
{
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
    const std::vector<std::string> wavs = entries_with_suffix(intro_dir, WAV_EXTENSION);
    if (wavs.empty()) {
        log(QStringLiteral("[Intro] No WAV found in Intro/, intro will be silent."));
        return;
    }
    const fs::path path = path_in(intro_dir, wavs.front());
    if (const std::optional<std::string> error = play_regular_file(sound, path)) {
        log(QStringLiteral("[Intro] Audio error, continuing without sound: %1").arg(QString::fromStdString(*error)));
        return;
    }
    log(QStringLiteral("[Intro] Audio playback started from: %1").arg(display_path(path)));
}
