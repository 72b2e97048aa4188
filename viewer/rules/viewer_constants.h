#pragma once

// The viewer screen's own sizes, delays and colours; those the whole program shares are in
// app/rules/constants.h.

// Below this size of the content area, in either direction, drawing waits for the layout.
inline constexpr int MIN_CONTENT_SIDE = 50;
inline constexpr int RENDER_RETRY_MS = 50;
inline constexpr int MIN_BOX_SIDE = 50;
inline constexpr const char* BOX_COLOUR = "#111";
inline constexpr const char* CANVAS_COLOUR = "#222";

// A page picture still missing this long after a render asked for it shows a busy bar: long
// enough that a turn to a page prepared ahead, or a quick one, never shows it.
inline constexpr int PAGE_PROGRESS_DELAY_MS = 300;
inline constexpr int PAGE_PROGRESS_HEIGHT = 4;

// The pages a render prepares ahead, most likely first: the next, the one before, the one after next.
inline constexpr int PAGES_AHEAD[] = {1, -1, 2};
// This long after the last drawing the reader has stopped: only the pictures of the page shown and
// of those ahead are kept.
inline constexpr int READING_PAUSE_MS = 60 * 1000;
