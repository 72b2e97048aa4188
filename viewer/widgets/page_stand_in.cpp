#include "app/widgets/comic_viewer_app.h"

#include "app/rules/device_pixels.h"
#include "viewer/pictures/fitted_size.h"
#include "viewer/pictures/image_cache.h"
#include "viewer/pictures/stand_in_size.h"
#include "viewer/rules/page_layout.h"
#include "viewer/widgets/page_items.h"
#include "viewer/widgets/page_view.h"

#include <QGraphicsView>

namespace {

qint64 pixels(const QPixmap& image) { return qint64(image.width()) * image.height(); }

bool same_page(const ImageCacheKey& a, const ImageCacheKey& b)
{
    return a.episode == b.episode && a.file_name == b.file_name;
}

// `source` (a picture of the whole page) scaled as the page's halves would be fitted to `box`, and
// cut to the half: the whole page lies at that scale with the half centred in the box.
void draw_half(QGraphicsScene* scene, const CachedPicture& source, QSize box, qreal ratio, PagePart half)
{
    const QSize page = source.page_size.isEmpty() ? source.image.size() : source.page_size;
    const QSize whole = fitted_size(page, device_size(box, ratio), PageFit::halves);
    const QRect cut = part_rect(whole, half);
    const QSizeF shown_size = QSizeF(cut.size()) / ratio;
    const QRectF shown(QPointF(image_offset(box, shown_size)), shown_size);
    add_scaled_picture(add_page_clip(scene, shown), source.image,
                       QRectF(shown.topLeft() - QPointF(cut.topLeft()) / ratio, QSizeF(whole) / ratio));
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
// nothing; the exact picture replaces it when it comes, and it is never cached. Any picture of the
// whole page stands in for a half, cut.
bool ComicViewerApp::_draw_stand_in(const ImageCacheKey& key, QSize box, PagePart part)
{
    const std::optional<CachedPicture> source = _stand_in_for(key);
    if (!source)
        return false;
    if (part != PagePart::whole) {
        draw_half(canvas->scene(), *source, box, key.ratio, part);
        return true;
    }
    const QSize made_for = device_size(source->key.box, source->key.ratio);
    const QSizeF target = QSizeF(stand_in_size(source->image.size(), made_for, device_size(box, key.ratio))) / key.ratio;
    const QRectF shown(QPointF(image_offset(box, target)), target);
    add_scaled_picture(add_page_clip(canvas->scene(), shown), source->image, shown);
    return true;
}

void ComicViewerApp::_clear_page_pictures() { _page_view->clear_drawn(); }
