#pragma once

#include "viewer/pictures/image_cache_key.h"
#include "viewer/pictures/picture_job.h"
#include "viewer/rules/page_part.h"
#include "viewer/rules/zoom_view.h"

#include <QObject>
#include <QPointF>
#include <QRectF>

#include <filesystem>
#include <functional>
#include <optional>

class ImageCache;
class PageLens;
class QGraphicsView;

// The page as the reader looks at it: the whole page or, in the one-page view, one half of a spread,
// fitted to the box, as the render draws it, or zoomed, with what is in sight, its pictures and the
// lens. Zoom, pan and the lens work within the part shown as within a whole page. While zoomed it draws the page itself: the
// exact picture of the region in sight once it is made, and until then the nearest picture at hand
// scaled, over the fitted picture scaled, so that no frame shows the bare box. Its pictures come from
// the image cache or, through the main window, the pipeline. A child of the canvas; GUI thread only.
class PageView : public QObject {
public:
    // `wanted_changed` is called when the picture this view waits for changes.
    PageView(QGraphicsView* canvas, ImageCache& cache, std::function<void()> wanted_changed);

    // The part of its page that the render shows now, which the pictures shown after this are of.
    void set_part(PagePart part);
    // The render drew the fitted picture of a page, made from `file`. While zoomed the view draws the
    // page at its zoom in its place and returns true; a new page starts at its top-left corner.
    bool show(const CachedPicture& fitted, const std::filesystem::path& file);
    // The box changed and its fitted picture is still being made: a zoomed view goes on at the new
    // box from the pictures it has, keeping the page point at its centre. False when not zoomed.
    bool show_resized(const ImageCacheKey& page, QSize box);
    // The render's page has no picture yet, or none at all: zoom waits for one.
    void forget_page();
    // Back to the fitted picture, as for a new episode.
    void reset_zoom();
    // The next page shown starts at its bottom-right corner, as when reading back into it.
    void start_next_page_at_end() { start_at_end_ = true; }

    // The pictures this view waits for, the view's before the lens's.
    std::vector<PictureJob> wanted() const;
    void picture_ready(const PictureJob& job, const QPixmap& image);

    // A page picture is shown whose file's size is known, so that it can be zoomed.
    bool has_page() const { return page_ && !page_->fitted.page_size.isEmpty(); }
    bool zoomed() const { return shown_zoom().has_value(); }
    // `at`: a point of the canvas's viewport, which stays over the same page point.
    void zoom_steps(int steps, QPointF at);
    void zoom_steps(int steps);
    // A pinch: the zoom times `factor`, about `at`.
    void zoom_by(double factor, QPointF at);
    void fit();
    void actual_size();
    void fit_width();
    // Moves a zoomed page by device pixels; false when it did not move.
    bool pan(QPoint by);
    // Down (or up) by tenths of the box.
    bool scroll_tenths(int tenths);
    // Reading order; false at the end (or start) of the page, where the page turns.
    bool next_screenful();
    bool previous_screenful();

    // The lens over viewport point `at`; `steps` changes its magnification.
    void show_lens(QPointF at);
    void lens_steps(int steps);
    void hide_lens();
    bool lens_shown() const { return lens_scale_.has_value(); }

    QString description() const;
    // Takes what it drew, and any page picture, off the canvas.
    void clear_drawn();

private:
    struct Page {
        CachedPicture fitted;
        std::filesystem::path file;
        QSize box;  // the render's, which the fitted picture was made for unless it is being made anew
        PagePart part;
        QPixmap shown;  // the part of the fitted picture
    };

    qreal ratio() const { return page_->fitted.key.ratio; }
    QSize device_box() const;
    double fitted_scale_now() const;
    // The part in the whole page at `scale`, device pixels.
    QRect part_at(double scale) const;
    // Where a picture of a region of the whole page lies in the part at `scale`.
    QRectF in_part(const ImageCacheKey& region, double scale) const;
    std::optional<double> shown_zoom() const;
    double scale_now() const;
    ZoomView view() const;
    QRectF page_rect() const;
    void choose(std::optional<double> zoom, QPointF at);
    bool move_to(std::optional<QPoint> origin);
    void redraw();
    void draw_zoomed();
    void draw_lens();
    ImageCacheKey region_key(double scale, QRect region) const;
    PictureJob region_job(double scale, QRect region) const;
    std::optional<CachedPicture> exact_region(double scale, QRect visible, QRect wanted);
    void set_wanted(std::optional<PictureJob>& slot, std::optional<PictureJob> job);
    QPointF box_centre() const;
    QPointF view_centre() const;
    bool show(const CachedPicture& fitted, const std::filesystem::path& file, QSize box);

    QGraphicsView* canvas_;
    ImageCache& cache_;
    std::function<void()> wanted_changed_;
    PageLens* lens_;
    std::optional<Page> page_;
    PagePart part_ = PagePart::whole;
    std::optional<double> chosen_;  // the reader's zoom, kept for the episode; none is fitted
    QPointF origin_;                // of the zoomed view, kept to a fraction so that steps do not drift
    bool start_at_end_ = false;
    bool in_show_ = false;  // the render that shows the page hands on what is wanted itself
    std::optional<CachedPicture> region_;  // the exact picture of a region last drawn, of this page
    std::optional<PictureJob> wanted_;     // the view's region picture, while it is not at hand
    std::optional<double> lens_scale_;
    QPointF lens_at_;
    std::optional<CachedPicture> lens_region_;
    std::optional<PictureJob> lens_wanted_;
};
