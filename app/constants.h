/*
 * Compile-time folder names, pixel sizes and timings, declared inline so that several sources can
 * include them and still share one definition of each.
 */
#pragma once

#include <array>
#include <string_view>

// Episode folders directly under the base directory, in menu order.
inline constexpr std::array<std::string_view, 4> FOLDERS{"Orvel 1", "Orvel 2", "Orvel 3", "Extras"};
// Spelled like the last entry of FOLDERS, so change both together.
inline constexpr std::string_view EXTRAS_FOLDER = "Extras";
inline constexpr std::string_view INTRO_FOLDER = "Intro";

inline constexpr int PANEL_PADDING = 10;
inline constexpr int MIN_WINDOW_W = 900;
inline constexpr int MIN_WINDOW_H = 520;
inline constexpr int TEXT_PANEL_WIDTH = 320;

inline constexpr int FOLDERS_CREATED_DELAY_MS = 800;
inline constexpr int INTRO_FPS = 30;
