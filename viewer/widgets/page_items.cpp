/*
 * Puts scaled pictures on a graphics scene, takes them off again, and converts rectangles between
 * page sizes and pixel ratios. A clip sits at the scene's top level and owns the pictures put
 * under it, so deleting the clip removes them too.
 */
#include "viewer/widgets/page_items.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>

namespace {

// Marks the clips, so that they are found again without holding pointers that a cleared scene
// would leave dangling.
constexpr int PAGE_CLIP_TAG = 0x200a;

}  // namespace

QGraphicsItem* add_page_clip(QGraphicsScene* scene, const QRectF& rect)
{
    QGraphicsRectItem* clip = scene->addRect(rect, Qt::NoPen);
    clip->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
    clip->setData(0, PAGE_CLIP_TAG);
    return clip;
}

QGraphicsPixmapItem* add_scaled_picture(QGraphicsItem* clip, const QPixmap& image, const QRectF& target)
{
    auto* item = new QGraphicsPixmapItem(image, clip);
    // The item draws at its device-independent size: 200 pixels at ratio 2 count as 100, so a
    // target 300 wide needs a scale of 3.
    const QSizeF drawn = image.deviceIndependentSize();
    item->setTransformationMode(Qt::SmoothTransformation);
    item->setTransform(QTransform::fromScale(target.width() / drawn.width(), target.height() / drawn.height()));
    item->setPos(target.topLeft());
    return item;
}

void clear_page_items(QGraphicsScene* scene)
{
    for (QGraphicsItem* item : scene->items())
        if (!item->parentItem() && item->data(0).toInt() == PAGE_CLIP_TAG)
            delete item;
    // Asks the scene for a fresh list, since the first one still holds pointers to pictures
    // deleted with their clips. This pass takes the pictures that had no clip.
    for (QGraphicsItem* item : scene->items())
        if (qgraphicsitem_cast<QGraphicsPixmapItem*>(item))
            delete item;
}

QRectF placed(QRect region, QSize made, QSize now)
{
    // From a page made 1000 wide to one now 500 wide, fx is 0.5 and x = 100 becomes 50. `made`
    // must not be empty.
    const double fx = double(now.width()) / made.width(), fy = double(now.height()) / made.height();
    return {region.x() * fx, region.y() * fy, region.width() * fx, region.height() * fy};
}

QRectF divided(const QRectF& rect, qreal ratio)
{
    return {rect.x() / ratio, rect.y() / ratio, rect.width() / ratio, rect.height() / ratio};
}
