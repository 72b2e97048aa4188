#include "viewer/widgets/page_view.h"

#include "app/rules/device_pixels.h"
#include "viewer/pictures/image_cache.h"
#include "viewer/pictures/zoomed_size.h"
#include "viewer/rules/page_layout.h"
#include "viewer/rules/zoom_scale.h"
#include "viewer/widgets/page_lens.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>

#include <algorithm>
#include <cmath>

namespace fs = std::filesystem;

namespace {

// Marks the items a zoomed view adds to the scene, so that they are found again without holding
// pointers that a cleared scene would leave dangling.
constexpr int ZOOM_ITEM_TAG = 0x200a;

bool same_page(const ImageCacheKey& a, const ImageCacheKey& b)
{
    return a.episode == b.episode && a.file_name == b.file_name;
}

// Where `picture` (of the page at `made`, a region of it or the whole) lies in the page at `now`,
// both whole-page sizes in device pixels.
QRectF placed(QRect region, QSize made, QSize now)
{
    const double fx = double(now.width()) / made.width(), fy = double(now.height()) / made.height();
    return {region.x() * fx, region.y() * fy, region.width() * fx, region.height() * fy};
}

QRectF divided(const QRectF& rect, qreal ratio)
{
    return {rect.x() / ratio, rect.y() / ratio, rect.width() / ratio, rect.height() / ratio};
}

}  // namespace

PageView::PageView(QGraphicsView* canvas, ImageCache& cache, std::function<void()> wanted_changed)
    : QObject(canvas), canvas_(canvas), cache_(cache), wanted_changed_(std::move(wanted_changed)),
      lens_(new PageLens(canvas->viewport()))
{
    canvas_->setAccessibleDescription(description());
}

bool PageView::show(const CachedPicture& fitted, const fs::path& file) { return show(fitted, file, fitted.key.box); }

bool PageView::show(const CachedPicture& fitted, const fs::path& file, QSize box)
{
    const bool same = page_ && same_page(page_->fitted.key, fitted.key);
    // The view's centre as a share of the page, which a new box keeps.
    const bool keep_centre = same && zoomed();
    const QPointF centre = keep_centre ? view_centre() : QPointF();
    page_ = Page{fitted, file, box};
    if (!same) {
        region_.reset();
        lens_region_.reset();
        origin_ = {};
        if (std::exchange(start_at_end_, false) && zoomed())
            origin_ = QPointF(end_of_page(view()));
    } else if (keep_centre && zoomed()) {
        const ZoomView now = view();
        origin_ = QPointF(centre.x() * now.page.width() - now.box.width() / 2.0,
                          centre.y() * now.page.height() - now.box.height() / 2.0);
    }
    in_show_ = true;
    redraw();
    in_show_ = false;
    return zoomed();
}

bool PageView::show_resized(const ImageCacheKey& page, QSize box)
{
    if (!zoomed() || !same_page(page_->fitted.key, page))
        return false;
    const Page shown = *page_;
    show(shown.fitted, shown.file, box);
    return true;
}

void PageView::forget_page()
{
    page_.reset();
    region_.reset();
    lens_region_.reset();
    hide_lens();
    set_wanted(wanted_, std::nullopt);
}

void PageView::reset_zoom()
{
    chosen_.reset();
    forget_page();
    canvas_->setAccessibleDescription(description());
}

std::vector<PictureJob> PageView::wanted() const
{
    std::vector<PictureJob> jobs;
    for (const std::optional<PictureJob>& job : {wanted_, lens_wanted_})
        if (job)
            jobs.push_back(*job);
    return jobs;
}

void PageView::picture_ready(const PictureJob& job, const QPixmap& image)
{
    if (wanted_ && job.key == wanted_->key) {
        region_ = CachedPicture{job.key, image, {}};
        wanted_.reset();
        redraw();
    } else if (lens_wanted_ && job.key == lens_wanted_->key) {
        lens_region_ = CachedPicture{job.key, image, {}};
        lens_wanted_.reset();
        draw_lens();
    }
}

QSize PageView::device_box() const { return device_size(page_->box, ratio()); }

QPointF PageView::view_centre() const
{
    const ZoomView v = view();
    return {(v.origin.x() + v.box.width() / 2.0) / v.page.width(), (v.origin.y() + v.box.height() / 2.0) / v.page.height()};
}

QPointF PageView::box_centre() const { return QPointF(page_->box.width(), page_->box.height()) / 2; }

double PageView::fitted_scale_now() const { return fitted_scale(page_->fitted.page_size, device_box()); }

std::optional<double> PageView::shown_zoom() const
{
    if (!page_ || page_->fitted.page_size.isEmpty())
        return std::nullopt;
    return ::shown_zoom(chosen_, fitted_scale_now());
}

double PageView::scale_now() const { return shown_zoom().value_or(fitted_scale_now()); }

ZoomView PageView::view() const
{
    return ZoomView{zoomed_size(page_->fitted.page_size, *shown_zoom()), device_box(), origin_.toPoint()}.clamped();
}

// The whole page's place in the box, in device pixels, as drawn now.
QRectF PageView::page_rect() const
{
    if (zoomed()) {
        const ZoomView v = view();
        return {QPointF(v.page_position()), QSizeF(v.page)};
    }
    const QPixmap& fitted = page_->fitted.image;
    const QPoint offset = image_offset(page_->box, fitted.deviceIndependentSize());
    return {QPointF(offset) * ratio(), QSizeF(fitted.size())};
}

void PageView::zoom_steps(int steps, QPointF at)
{
    if (!page_ || steps == 0)
        return;
    std::optional<double> zoom = shown_zoom();
    for (; steps > 0; --steps)
        zoom = zoomed_in(zoom, fitted_scale_now());
    for (; steps < 0 && zoom; ++steps)
        zoom = zoomed_out(zoom, fitted_scale_now());
    choose(zoom, at);
}

void PageView::zoom_steps(int steps)
{
    if (page_)
        zoom_steps(steps, box_centre());
}

void PageView::zoom_by(double factor, QPointF at)
{
    if (page_ && factor > 0)
        choose(zoom_to(std::min(MAX_ZOOM, scale_now() * factor), fitted_scale_now()), at);
}

void PageView::fit()
{
    if (page_)
        choose(std::nullopt, {});
}

void PageView::actual_size()
{
    if (page_)
        choose(zoom_to(1.0, fitted_scale_now()), box_centre());
}

void PageView::fit_width()
{
    if (page_ && !page_->fitted.page_size.isEmpty())
        choose(zoom_to(double(device_box().width()) / page_->fitted.page_size.width(), fitted_scale_now()), {});
}

// The page point under `at` (layout pixels of the viewport) stays under it.
void PageView::choose(std::optional<double> zoom, QPointF at)
{
    const QRectF before = page_rect();
    chosen_ = zoom;
    if (zoomed()) {
        const QSize page = zoomed_size(page_->fitted.page_size, *shown_zoom());
        const QPointF device_at = at * ratio();
        const QPointF kept((device_at.x() - before.x()) * page.width() / before.width(),
                           (device_at.y() - before.y()) * page.height() / before.height());
        origin_ = kept - device_at;
    }
    redraw();
}

bool PageView::pan(QPoint by)
{
    if (!zoomed())
        return false;
    const QPoint was = view().origin;
    const QPoint now = ZoomView{view().page, device_box(), was + by}.clamped().origin;
    if (now == was)
        return false;
    origin_ = now;
    redraw();
    return true;
}

bool PageView::scroll_tenths(int tenths) { return page_ && pan({0, device_box().height() * tenths / 10}); }

bool PageView::next_screenful() { return move_to(zoomed() ? ::next_screenful(view()) : std::nullopt); }

bool PageView::previous_screenful() { return move_to(zoomed() ? ::previous_screenful(view()) : std::nullopt); }

bool PageView::move_to(std::optional<QPoint> origin)
{
    if (origin) {
        origin_ = QPointF(*origin);
        redraw();
    }
    return origin.has_value();
}

void PageView::redraw()
{
    canvas_->setAccessibleDescription(description());
    if (!page_)
        return;
    clear_drawn();
    if (zoomed()) {
        draw_zoomed();
    } else {
        set_wanted(wanted_, std::nullopt);
        canvas_->scene()->addPixmap(page_->fitted.image)->setPos(page_rect().topLeft() / ratio());
    }
    if (lens_shown())
        draw_lens();
}

// Underneath, the fitted picture scaled to the zoom, so that every part of the page in sight has
// pixels at once; above it the region's exact picture, or the nearest at hand scaled until it comes.
void PageView::draw_zoomed()
{
    const ZoomView v = view();
    QGraphicsScene* scene = canvas_->scene();
    auto* clip = scene->addRect(QRectF(QPointF(0, 0), QSizeF(page_->box)), Qt::NoPen);
    clip->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
    clip->setData(0, ZOOM_ITEM_TAG);
    const QPointF at = QPointF(v.page_position());
    const auto add = [&](const QPixmap& image, const QRectF& device_rect) {
        auto* item = new QGraphicsPixmapItem(image, clip);
        const QSizeF drawn = image.deviceIndependentSize();
        const QRectF target = divided(device_rect.translated(at), ratio());
        item->setTransformationMode(Qt::SmoothTransformation);
        item->setTransform(QTransform::fromScale(target.width() / drawn.width(), target.height() / drawn.height()));
        item->setPos(target.topLeft());
    };
    add(page_->fitted.image, QRectF(QPointF(0, 0), QSizeF(v.page)));
    const double scale = *shown_zoom();
    const QRect wanted = v.wanted_region();
    if (std::optional<CachedPicture> exact = exact_region(scale, v.visible(), wanted)) {
        region_ = exact;
        set_wanted(wanted_, std::nullopt);
    } else {
        set_wanted(wanted_, region_job(scale, wanted));
    }
    if (region_)
        add(region_->image, placed(region_->key.region, zoomed_size(page_->fitted.page_size, region_->key.scale), v.page));
}

// A picture of the page at this scale that holds what is in sight: the one last drawn, or the
// cache's for the region wanted.
std::optional<CachedPicture> PageView::exact_region(double scale, QRect visible, QRect wanted)
{
    if (region_ && region_->key.scale == scale && region_->key.region.contains(visible)
        && region_->key.box == page_->box)
        return region_;
    const ImageCacheKey key = region_key(scale, wanted);
    if (std::optional<QPixmap> cached = cache_.find(key))
        return CachedPicture{key, *cached, {}};
    return std::nullopt;
}

ImageCacheKey PageView::region_key(double scale, QRect region) const
{
    const ImageCacheKey& fitted = page_->fitted.key;
    return {fitted.episode, fitted.file_name, page_->box, fitted.ratio, scale, region};
}

PictureJob PageView::region_job(double scale, QRect region) const
{
    return {region_key(scale, region), page_->file, zoomed_size(page_->fitted.page_size, scale)};
}

void PageView::set_wanted(std::optional<PictureJob>& slot, std::optional<PictureJob> job)
{
    const bool same = slot.has_value() == job.has_value() && (!slot || slot->key == job->key);
    slot = std::move(job);
    if (!same && !in_show_)
        wanted_changed_();
}

void PageView::clear_drawn()
{
    for (QGraphicsItem* item : canvas_->scene()->items())
        if (!item->parentItem() && item->data(0).toInt() == ZOOM_ITEM_TAG)
            delete item;
    for (QGraphicsItem* item : canvas_->scene()->items())
        if (qgraphicsitem_cast<QGraphicsPixmapItem*>(item))
            delete item;
}

void PageView::show_lens(QPointF at)
{
    if (!has_page())
        return;
    if (!lens_scale_)
        lens_scale_ = std::min(MAX_ZOOM, scale_now() * LENS_MAGNIFICATION);
    lens_at_ = at;
    draw_lens();
}

void PageView::lens_steps(int steps)
{
    if (!lens_scale_ || !page_)
        return;
    const double floor = std::min(MAX_ZOOM, scale_now() * ZOOM_STEP);
    lens_scale_ = std::clamp(*lens_scale_ * std::pow(ZOOM_STEP, steps), floor, MAX_ZOOM);
    draw_lens();
}

void PageView::hide_lens()
{
    lens_->hide();
    lens_scale_.reset();
    lens_region_.reset();
    set_wanted(lens_wanted_, std::nullopt);
}

// The lens's square, a third of the box high, centred on the pointer: the page under it at the lens's
// scale, from the fitted picture scaled and the exact picture of the lens's region once it comes.
void PageView::draw_lens()
{
    const qreal r = ratio();
    const int side = std::max(1, page_->box.height() / 3);
    const QSize lens_page = zoomed_size(page_->fitted.page_size, *lens_scale_);
    const QRectF shown = page_rect();
    // The page point under the pointer, in the page at the lens's scale, in whole device pixels so
    // that the exact picture lands on whole pixels.
    const QPointF device_at = lens_at_ * r;
    const QPoint under(int(std::lround((device_at.x() - shown.x()) * lens_page.width() / shown.width())),
                       int(std::lround((device_at.y() - shown.y()) * lens_page.height() / shown.height())));
    const int device_side = int(std::lround(side * r));
    const QRect in_sight(under - QPoint(device_side / 2, device_side / 2), QSize(device_side, device_side));
    const QPointF corner = QPointF(in_sight.topLeft());
    const auto layer = [&](const QPixmap& image, const QRectF& device_rect) {
        return PageLens::Layer{image, divided(device_rect.translated(-corner), r)};
    };
    std::vector<PageLens::Layer> layers{layer(page_->fitted.image, QRectF(QPointF(0, 0), QSizeF(lens_page)))};
    const QRect page_area(QPoint(0, 0), lens_page);
    const QRect visible = in_sight.intersected(page_area);
    const bool held = lens_region_ && lens_region_->key.scale == *lens_scale_ && lens_region_->key.region.contains(visible);
    if (!held && !visible.isEmpty()) {
        const QRect wanted = in_sight.adjusted(-device_side / 2, -device_side / 2, device_side / 2, device_side / 2)
                                 .intersected(page_area);
        if (std::optional<QPixmap> cached = cache_.find(region_key(*lens_scale_, wanted))) {
            lens_region_ = CachedPicture{region_key(*lens_scale_, wanted), *cached, {}};
            set_wanted(lens_wanted_, std::nullopt);
        } else {
            set_wanted(lens_wanted_, region_job(*lens_scale_, wanted));
        }
    } else if (held) {
        set_wanted(lens_wanted_, std::nullopt);
    }
    if (lens_region_)
        layers.push_back(layer(lens_region_->image, placed(lens_region_->key.region,
                                                           zoomed_size(page_->fitted.page_size, lens_region_->key.scale),
                                                           lens_page)));
    const QPoint centre = lens_at_.toPoint();
    lens_->show_layers(QRect(centre - QPoint(side / 2, side / 2), QSize(side, side)), std::move(layers));
}

QString PageView::description() const { return zoom_description(shown_zoom()); }
