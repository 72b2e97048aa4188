#pragma once

// The program's two font families and the look-alikes that stand in where they are missing.
inline constexpr const char* UI_FONT_FAMILY = "Segoe UI";
inline constexpr const char* MONOSPACE_FONT_FAMILY = "Consolas";
inline constexpr const char* UI_FONT_SUBSTITUTE = "Open Sans";
inline constexpr const char* MONOSPACE_FONT_SUBSTITUTE = "Inconsolata";

// Where the program's families are missing, their look-alikes stand in.
void install_font_substitutes();
