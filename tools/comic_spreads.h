#pragma once

#include "tools/demo_episodes.h"

#include <QImage>

#include <cstddef>

inline constexpr int COMIC_PAGE_W = 1200;
inline constexpr int COMIC_PAGE_H = 1700;

// Comic pages `first_page` and `first_page + 1` side by side. Each panel with a line takes the
// next one from the episode's script; `next_line` carries the place from spread to spread.
QImage draw_spread(const DemoEpisode& episode, int first_page, std::size_t& next_line);

// A single page: the episode's cover.
QImage draw_cover(const DemoEpisode& episode);

// A single page filed under an even number, which the viewer sets aside.
QImage draw_stray_page(const DemoEpisode& episode, int page);
