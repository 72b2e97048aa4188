#pragma once

#include <QByteArray>
#include <QImage>

#include <vector>

// A Windows icon file holding `images`, square and from 1 to 256 pixels each. The 256-pixel one goes
// in as PNG, as Windows keeps it; the smaller ones as 32-bit bitmaps, which every reader of icons
// knows. Throws std::invalid_argument for an image that cannot be an icon.
QByteArray ico_file(const std::vector<QImage>& images);
