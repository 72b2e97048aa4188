#pragma once

// The viewer screen's own sizes, delays and colours; those the whole program shares are in
// app/constants.h.

// Below this size of the content area, in either direction, drawing waits for the layout.
inline constexpr int MIN_CONTENT_SIDE = 50;
inline constexpr int RENDER_RETRY_MS = 50;
inline constexpr int MIN_BOX_SIDE = 50;
inline constexpr const char* BOX_COLOUR = "#111";
inline constexpr const char* CANVAS_COLOUR = "#222";
