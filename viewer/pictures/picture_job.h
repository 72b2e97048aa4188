#pragma once

#include "viewer/pictures/image_cache_key.h"

#include <QSize>

#include <filesystem>

// One picture to prepare: the cache entry it fills, the file it comes from, and the box in device
// pixels it is shrunk to fit (for a zoomed view's picture, the whole page's size at its scale).
struct PictureJob {
    ImageCacheKey key;
    std::filesystem::path file;
    QSize target;
};
