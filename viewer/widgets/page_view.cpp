/*
 * Draws one page, or one half of it, into a graphics view, fitted or zoomed, and keeps account of
 * the sharper pictures it still waits for. show() stores the page and settles where the view
 * starts; a zoom, pan or scroll that takes effect changes chosen_ or origin_ and ends in redraw(),
 * which clears the canvas and draws anew. Missing regions go through set_wanted(), the owner reads
 * them with wanted() and hands each result to picture_ready(). Many private helpers dereference
 * page_, so the entry points test for a page or for zoom first.
 */
#include "viewer/widgets/page_view.h"

#include "app/rules/device_pixels.h"
#include "viewer/pictures/image_cache.h"
#include "viewer/pictures/zoomed_size.h"
#include "viewer/rules/page_layout.h"
#include "viewer/rules/zoom_scale.h"
#include "viewer/widgets/page_items.h"
#include "viewer/widgets/page_lens.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>

namespace fs = std::filesystem;

namespace {

// Box, ratio, scale and region are left out, so the same page fitted to another box still counts
// as the same.
bool same_page(const ImageCacheKey& a, const ImageCacheKey& b)
{
    return a.episode == b.episode && a.file_name == b.file_name;
}

// The part's own picture, cut from a picture of the whole page.
QPixmap cut_to(const QPixmap& page, PagePart part)
{
    if (part == PagePart::whole)
        return page;
    QPixmap cut = page.copy(part_rect(page.size(), part));
    // page_rect() lays the picture out by its device-independent size, so the cut must carry the
    // page's ratio.
    cut.setDevicePixelRatio(page.devicePixelRatio());
    return cut;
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
    // Worked out before page_ is overwritten below, as it compares the old page with the new one.
    const bool same = page_ && same_page(page_->fitted.key, fitted.key) && page_->part == part_;
    // The view's centre as a share of the page, which a new box keeps.
    const bool keep_centre = same && zoomed();
    // This too must come before page_ changes, because view_centre() uses the old box.
    const QPointF centre = keep_centre ? view_centre() : QPointF();
    page_ = Page{fitted, file, box, part_, cut_to(fitted.image, part_)};
    if (!same) {
        // The held regions show the old page or part and must not be drawn over the new one. The
        // flag is cleared by the exchange even when the page is fitted, so it serves one new page
        // only.
        region_.reset();
        lens_region_.reset();
        origin_ = {};
        if (std::exchange(start_at_end_, false) && zoomed())
            origin_ = QPointF(end_of_page(view()));
    } else if (keep_centre && zoomed()) {
        // The same share of the page goes back to the middle of the new box: with centre 0.5, a
        // page 2000 wide and a box 1000 wide, the origin is 1000 - 500 = 500. view() clamps it
        // later.
        const ZoomView now = view();
        origin_ = QPointF(centre.x() * now.page.width() - now.box.width() / 2.0,
                          centre.y() * now.page.height() - now.box.height() / 2.0);
    }
    // During this redraw set_wanted() stores jobs without calling wanted_changed_. The flag must
    // drop again afterwards, or later zooms and pans would go unannounced.
    in_show_ = true;
    redraw();
    in_show_ = false;
    return zoomed();
}

bool PageView::show_resized(const ImageCacheKey& page, QSize box)
{
    if (!zoomed() || !same_page(page_->fitted.key, page) || page_->part != part_)
        return false;
    // show() takes references and overwrites page_, so it gets a copy rather than parts of the
    // member itself.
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
    // Going through set_wanted() tells the owner that the job is withdrawn. chosen_ is left alone,
    // so the next page opens at the same zoom.
    set_wanted(wanted_, std::nullopt);
}

void PageView::set_part(PagePart part)
{
    // page_ keeps the part it was cut for until the next show(), which sees the difference and
    // treats the half as a new page.
    part_ = part;
    canvas_->setAccessibleDescription(description());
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
    // Pictures are matched by key, so one that arrives after the view has moved on fits neither
    // slot and is ignored.
    if (wanted_ && job.key == wanted_->key) {
        region_ = CachedPicture{job.key, image, {}};
        // Reset directly, as a picture that has arrived is no news to the owner and needs no
        // wanted_changed_ call.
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
    // With origin 600, box 800 and page 2000 the share is (600 + 400) / 2000 = 0.5.
    const ZoomView v = view();
    return {(v.origin.x() + v.box.width() / 2.0) / v.page.width(), (v.origin.y() + v.box.height() / 2.0) / v.page.height()};
}

QPointF PageView::box_centre() const { return QPointF(page_->box.width(), page_->box.height()) / 2; }

double PageView::fitted_scale_now() const { return part_fitted_scale(page_->fitted.page_size, page_->part, device_box()); }

// The whole page is scaled before the part is taken, so the result is in the same coordinates as
// the regions in picture keys.
QRect PageView::part_at(double scale) const { return part_rect(zoomed_size(page_->fitted.page_size, scale), page_->part); }

std::optional<double> PageView::shown_zoom() const
{
    // Without a known page size no scale can be worked out, so the page counts as fitted even when
    // chosen_ holds a zoom.
    if (!page_ || page_->fitted.page_size.isEmpty())
        return std::nullopt;
    return ::shown_zoom(chosen_, fitted_scale_now());
}

double PageView::scale_now() const { return shown_zoom().value_or(fitted_scale_now()); }

ZoomView PageView::view() const
{
    // Call only while zoomed, since the zoom is dereferenced unchecked. Clamping applies to the
    // returned copy; origin_ itself may lie past the edge.
    return ZoomView{part_at(*shown_zoom()).size(), device_box(), origin_.toPoint()}.clamped();
}

// The part's place in the box, in device pixels, as drawn now.
QRectF PageView::page_rect() const
{
    if (zoomed()) {
        const ZoomView v = view();
        return {QPointF(v.page_position()), QSizeF(v.page)};
    }
    const QPixmap& fitted = page_->shown;
    // The offset is in layout pixels and needs the ratio; the pixmap's size() is in device pixels
    // already.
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
    // An empty zoom means fitted, and nothing lies further out, so the loop ends there even with
    // steps left.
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
    // scale_now() falls back to the fitted scale, so a pinch can start from a fitted page: 0.4
    // times 1.5 asks for 0.6, up to MAX_ZOOM.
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
    // A box 1200 device pixels wide over a part 2400 wide gives 0.5. The size test keeps the width
    // from being zero in the division.
    if (page_ && !page_->fitted.page_size.isEmpty())
        choose(zoom_to(double(device_box().width()) / part_rect(page_->fitted.page_size, page_->part).width(),
                       fitted_scale_now()),
               {});
}

// The page point under `at` (layout pixels of the viewport) stays under it.
void PageView::choose(std::optional<double> zoom, QPointF at)
{
    // Must be read before chosen_ changes, since page_rect() follows the zoom. With the pointer at
    // 500 and the page starting at 100, 800 wide and growing to 1600, the kept point is 400 * 1600
    // / 800 = 800 and the origin 800 - 500 = 300.
    const QRectF before = page_rect();
    chosen_ = zoom;
    if (zoomed()) {
        const QSize page = part_at(*shown_zoom()).size();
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
    // Starting from the clamped origin means that any excess in origin_ past an edge need not be
    // panned back first. A push against the edge clamps to the same point and returns false.
    const QPoint was = view().origin;
    const QPoint now = ZoomView{view().page, device_box(), was + by}.clamped().origin;
    if (now == was)
        return false;
    origin_ = now;
    redraw();
    return true;
}

// Multiplied before dividing to keep whole pixels: 3 tenths of a box 1000 high is 300.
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
    // Old items go first, or each redraw would stack another picture on the scene.
    clear_drawn();
    if (zoomed()) {
        draw_zoomed();
    } else {
        // The fitted picture needs no region, so a job left from zooming is withdrawn.
        set_wanted(wanted_, std::nullopt);
        canvas_->scene()->addPixmap(page_->shown)->setPos(page_rect().topLeft() / ratio());
    }
    if (lens_shown())
        draw_lens();
}

// Underneath, the part's fitted picture scaled to the zoom, so that every part of the page in sight
// has pixels at once; above it the region's exact picture, or the nearest at hand scaled until it
// comes. Regions are of the whole page; the part shown is cut out of them.
void PageView::draw_zoomed()
{
    const ZoomView v = view();
    // In layout pixels, as the scene is. Pictures added to the clip are given in device pixels
    // from the part's own corner, which `add` converts and moves.
    const QRectF shown = divided(page_rect(), ratio());
    QGraphicsItem* clip = add_page_clip(canvas_->scene(), QRectF(QPointF(0, 0), QSizeF(page_->box)).intersected(shown));
    const auto add = [&](const QPixmap& image, const QRectF& device_rect) {
        add_scaled_picture(clip, image, divided(device_rect, ratio()).translated(shown.topLeft()));
    };
    add(page_->shown, QRectF(QPointF(0, 0), QSizeF(v.page)));
    const double scale = *shown_zoom();
    const QPoint offset = part_at(scale).topLeft();
    // Moved from the part to the whole page: where the half begins at 1000, x 100 becomes 1100.
    const QRect wanted = v.wanted_region().translated(offset);
    if (std::optional<CachedPicture> exact = exact_region(scale, v.visible().translated(offset), wanted)) {
        region_ = exact;
        set_wanted(wanted_, std::nullopt);
    } else {
        set_wanted(wanted_, region_job(scale, wanted));
    }
    if (region_)
        add(region_->image, in_part(region_->key, scale));
}

QRectF PageView::in_part(const ImageCacheKey& region, double scale) const
{
    // A region at x 300 in a picture at scale 0.5 lies at x 600 at scale 1.0, less the left edge
    // of the part.
    const QSize page = page_->fitted.page_size;
    return placed(region.region, zoomed_size(page, region.scale), zoomed_size(page, scale))
        .translated(-QPointF(part_at(scale).topLeft()));
}

// A picture of the page at this scale that holds what is in sight: the one last drawn, or the
// cache's for the region wanted.
std::optional<CachedPicture> PageView::exact_region(double scale, QRect visible, QRect wanted)
{
    // Only what is in sight must be covered, not all that is wanted, so a held picture serves
    // until a pan leaves it.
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
    // The box comes from page_, since after a resize the fitted picture's key may still name the
    // old one.
    const ImageCacheKey& fitted = page_->fitted.key;
    return {fitted.episode, fitted.file_name, page_->box, fitted.ratio, scale, region};
}

PictureJob PageView::region_job(double scale, QRect region) const
{
    return {region_key(scale, region), page_->file, zoomed_size(page_->fitted.page_size, scale)};
}

void PageView::set_wanted(std::optional<PictureJob>& slot, std::optional<PictureJob> job)
{
    // Compared before the slot is overwritten, so redraws that want the same picture stay silent.
    // The callback runs last and finds the new job in wanted().
    const bool same = slot.has_value() == job.has_value() && (!slot || slot->key == job->key);
    slot = std::move(job);
    if (!same && !in_show_)
        wanted_changed_();
}

void PageView::clear_drawn() { clear_page_items(canvas_->scene()); }

QString PageView::description() const
{
    const QString zoom = zoom_description(shown_zoom());
    switch (part_) {
    case PagePart::left_half:
        return QStringLiteral("Left page, ") + zoom;
    case PagePart::right_half:
        return QStringLiteral("Right page, ") + zoom;
    case PagePart::whole:
        break;
    }
    return zoom;
}
