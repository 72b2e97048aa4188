#pragma once

#include <QImage>

inline constexpr int INTRO_FRAME_W = 320;
inline constexpr int INTRO_FRAME_H = 180;
inline constexpr int INTRO_FRAME_COUNT = 90;

// One frame of the pixel-art intro: the title drops in, Orvel walks on, whistles, and a star twinkles.
QImage make_intro_frame(int index);
