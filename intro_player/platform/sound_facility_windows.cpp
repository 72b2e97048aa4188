#include "intro_player/platform/sound_facility.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <memory>
#include <system_error>
#include <type_traits>
#include <utility>

namespace {

// The winmm entry point and flags that we use, declared here rather than taken from a header.
using PlaySoundWFn = BOOL(WINAPI*)(const wchar_t* sound, HMODULE module, DWORD flags);
constexpr DWORD PLAY_ASYNC = 0x0001;
constexpr DWORD PLAY_NO_DEFAULT = 0x0002;
constexpr DWORD PLAY_FROM_FILE = 0x00020000;

struct LibraryRelease {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
using Library = std::unique_ptr<std::remove_pointer_t<HMODULE>, LibraryRelease>;

struct Winmm {
    Library library;
    PlaySoundWFn play_sound = nullptr;
};

// Loaded at run time so that a system without winmm gets a silent intro, not a failed start.
// Only the system folder is searched: a winmm.dll beside the program is never picked up.
Winmm load_winmm()
{
    Library library(LoadLibraryExW(L"winmm.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
    if (!library)
        return {};
    const FARPROC proc = GetProcAddress(library.get(), "PlaySoundW");
    if (proc == nullptr)
        return {};
    // Through void(*)() because GCC accepts that as a go-between for any function type.
    const auto play_sound = reinterpret_cast<PlaySoundWFn>(reinterpret_cast<void (*)()>(proc));
    return {std::move(library), play_sound};
}

SoundFacility make_facility()
{
    static const Winmm winmm = load_winmm();
    SoundFacility facility;
    if (winmm.play_sound == nullptr)
        return facility;
    const PlaySoundWFn play_sound = winmm.play_sound;
    facility.available = true;
    facility.play_async = [play_sound](const std::filesystem::path& path) -> std::optional<std::string> {
        // Some winmm versions report a missing file only in the background, where nobody hears it.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec))
            return "no such file";
        if (play_sound(path.c_str(), nullptr, PLAY_FROM_FILE | PLAY_ASYNC | PLAY_NO_DEFAULT))
            return std::nullopt;
        return "PlaySoundW refused the file";
    };
    facility.stop = [play_sound] { play_sound(nullptr, nullptr, 0); };
    return facility;
}

}  // namespace

const SoundFacility& platform_sound_facility()
{
    static const SoundFacility facility = make_facility();
    return facility;
}
