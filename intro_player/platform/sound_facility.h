#pragma once

// Kept free of Qt so that the Windows implementation compiles with a bare cross compiler.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// The platform's background WAV player.
struct SoundFacility {
    std::string name = "Sound playback";
    bool available = false;
    // Starts playing a WAV file once, in the background, and returns at once;
    // gives the failure's own description when the request is refused.
    std::function<std::optional<std::string>(const std::filesystem::path&)> play_async;
    // Stops whatever the facility plays for this program.
    std::function<void()> stop;
};

// The facility of this build. Its availability is settled by the first call, which the
// entry point makes at program start, and holds for the whole run.
const SoundFacility& platform_sound_facility();
