#include "app/widgets/comic_viewer_app.h"

#include "app/rules/device_pixels.h"
#include "viewer/pictures/image_cache.h"
#include "viewer/pictures/stand_in_size.h"
#include "viewer/rules/page_layout.h"
#include "viewer/widgets/page_view.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>

namespace {

qint64 pixels(const QPixmap& image) { return qint64(image.width()) * image.height(); }

bool same_page(const ImageCacheKey& a, const ImageCacheKey& b)
{
    return a.episode == b.episode && a.file_name == b.file_name;
}

}  // namespace

// The best picture of the page at another size: the largest cached one, or the one last drawn
// should the cache have let it go.
std::optional<CachedPicture> ComicViewerApp::_stand_in_for(const ImageCacheKey& key) const
{
    std::optional<CachedPicture> found = _image_cache->largest_of(key.episode, key.file_name);
    if (_held_picture && same_page(_held_picture->key, key) && (!found || pixels(_held_picture->image) > pixels(found->image)))
        found = _held_picture;
    return found;
}

// Drawn scaled at paint time rather than resampled, so that every step of a drag costs next to
// nothing; the exact picture replaces it when it comes, and it is never cached.
bool ComicViewerApp::_draw_stand_in(const ImageCacheKey& key, QSize box)
{
    const std::optional<CachedPicture> source = _stand_in_for(key);
    if (!source)
        return false;
    const QSize made_for = device_size(source->key.box, source->key.ratio);
    const QSizeF target = QSizeF(stand_in_size(source->image.size(), made_for, device_size(box, key.ratio))) / key.ratio;
    const QSizeF drawn = source->image.deviceIndependentSize();
    QGraphicsPixmapItem* item = canvas->scene()->addPixmap(source->image);
    item->setTransformationMode(Qt::SmoothTransformation);
    item->setTransform(QTransform::fromScale(target.width() / drawn.width(), target.height() / drawn.height()));
    item->setPos(image_offset(box, target));
    return true;
}

void ComicViewerApp::_clear_page_pictures() { _page_view->clear_drawn(); }
