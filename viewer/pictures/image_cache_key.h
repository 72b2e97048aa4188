#pragma once

#include "viewer/rules/page_part.h"

#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>

#include <string>
#include <tuple>
#include <utility>

// Scaled page images by (episode, image file name, image box), and the device pixel ratio they
// were made for: a picture made for one screen is never shown on another. A zoomed view's picture
// also has its scale, in device pixels per file pixel, and the region it holds of the whole page
// at that scale, in device pixels; the picture fitted to the box has neither, and is fitted by the
// whole page or by its halves.
struct ImageCacheKey {
    ImageCacheKey() = default;
    ImageCacheKey(QString episode, std::string file_name, QSize box, qreal ratio = 1.0, double scale = 0.0,
                  QRect region = {})
        : episode(std::move(episode)), file_name(std::move(file_name)), box(box), ratio(ratio), scale(scale), region(region)
    {
    }

    QString episode;
    std::string file_name;
    QSize box;
    qreal ratio = 1.0;
    double scale = 0.0;
    QRect region;
    PageFit fit = PageFit::whole;

    bool zoomed() const { return scale > 0.0; }
    friend bool operator==(const ImageCacheKey&, const ImageCacheKey&) = default;

private:
    auto tied() const
    {
        return std::tuple(episode, file_name, box.width(), box.height(), ratio, scale, region.x(), region.y(),
                          region.width(), region.height(), fit);
    }

public:
    friend bool operator<(const ImageCacheKey& a, const ImageCacheKey& b) { return a.tied() < b.tied(); }
};

// One cached picture with the key it is filed under. GUI thread only: it holds a pixmap; the key
// alone crosses to the picture worker, inside a job.
struct CachedPicture {
    ImageCacheKey key;
    QPixmap image;
    QSize page_size;  // the file's own, when known
};
