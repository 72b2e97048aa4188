#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

#include <string>
#include <tuple>

// Scaled page images by (episode, image file name, image box), and the device pixel ratio they
// were made for: a picture made for one screen is never shown on another.
struct ImageCacheKey {
    QString episode;
    std::string file_name;
    QSize box;
    qreal ratio = 1.0;

    friend bool operator==(const ImageCacheKey&, const ImageCacheKey&) = default;
    friend bool operator<(const ImageCacheKey& a, const ImageCacheKey& b)
    {
        return std::tuple(a.episode, a.file_name, a.box.width(), a.box.height(), a.ratio)
             < std::tuple(b.episode, b.file_name, b.box.width(), b.box.height(), b.ratio);
    }
};

// One cached picture with the key it is filed under. GUI thread only: it holds a pixmap; the key
// alone crosses to the picture worker, inside a job.
struct CachedPicture {
    ImageCacheKey key;
    QPixmap image;
};
