#pragma once

#include <QByteArray>

inline constexpr int JINGLE_SAMPLE_RATE = 22050;
inline constexpr double JINGLE_SECONDS = 3.0;

// The intro's jingle as a complete 16-bit mono PCM WAV file.
QByteArray make_jingle_wav();
