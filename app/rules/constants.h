#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Episode folders directly under the base directory, in menu order.
inline constexpr std::array<std::string_view, 4> FOLDERS{"Orvel 1", "Orvel 2", "Orvel 3", "Extras"};
inline constexpr std::string_view EXTRAS_FOLDER = "Extras";
inline constexpr std::string_view INTRO_FOLDER = "Intro";

// The extensions the program looks for and builds names with; tests of them ignore letter case.
inline constexpr std::string_view PNG_EXTENSION = ".png";
inline constexpr std::string_view TXT_EXTENSION = ".txt";
inline constexpr std::string_view WAV_EXTENSION = ".wav";

inline constexpr std::size_t MIB = std::size_t(1) << 20;

// A size as texts show it: whole mebibytes, rounded up ("4 MiB").
inline std::string mib_text(std::uint64_t bytes)
{
    return std::to_string((bytes + MIB - 1) / MIB) + " MiB";
}

inline constexpr int PANEL_PADDING = 10;
inline constexpr int MIN_WINDOW_W = 900;
inline constexpr int MIN_WINDOW_H = 520;
inline constexpr int TEXT_PANEL_WIDTH = 320;

inline constexpr int FOLDERS_CREATED_DELAY_MS = 800;
inline constexpr int INTRO_FPS = 30;
