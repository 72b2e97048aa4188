#include "app/widgets/comic_viewer_app.h"

#include "app/platform/native_names.h"
#include "app/rules/base_dir.h"
#include "app/rules/device_pixels.h"
#include "app/rules/file_names.h"
#include "viewer/pictures/image_cache.h"
#include "viewer/pictures/page_image.h"
#include "viewer/pictures/picture_pipeline.h"
#include "viewer/rules/page_layout.h"
#include "viewer/rules/resolve_page.h"
#include "viewer/rules/text_memo.h"
#include "viewer/rules/viewer_constants.h"
#include "viewer/widgets/page_progress.h"
#include "viewer/widgets/page_view.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <span>
#include <utility>

namespace fs = std::filesystem;

namespace {

bool has_text(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

void start_page_drawing(QGraphicsView* canvas, QSize box)
{
    QGraphicsScene* scene = canvas->scene();
    // The view asks the layout for the scene's size.
    scene->setSceneRect(0, 0, box.width(), box.height());
    canvas->updateGeometry();
    scene->clear();
    scene->addRect(0, 0, box.width(), box.height(), Qt::NoPen, QColor(QString::fromLatin1(BOX_COLOUR)));
}

// By halves, as many spreads ahead as PAGES_AHEAD.
constexpr int HALVES_AHEAD[] = {1, -1, 2, -2, 3};

// A half of a spread shows the text panel on its own side only.
bool left_text_shown(const ResolvedPage& page, PagePart part)
{
    return has_text(page.left_text) && part != PagePart::right_half;
}

bool right_text_shown(const ResolvedPage& page, PagePart part)
{
    return has_text(page.right_text) && part != PagePart::left_half;
}

QSize part_box(QSize area, const ResolvedPage& page, PagePart part)
{
    return image_box(area, left_text_shown(page, part), right_text_shown(page, part));
}

// Only the moving overload lets the pixmap adopt the image's buffer; the copying one converts a copy.
QPixmap to_pixmap(QImage image) { return QPixmap::fromImage(std::move(image)); }

}  // namespace

void ComicViewerApp::_on_canvas_resize()
{
    _page_progress->stop();
    _render_current_page();
}

void ComicViewerApp::_render_current_page()
{
    if (!current_folder || current_folder->isEmpty() || pages.empty())
        return;
    const QSize area = content->size();
    if (area.width() < MIN_CONTENT_SIDE || area.height() < MIN_CONTENT_SIDE) {
        // Resize events can put the drawing off by the thousand: one retry stands for them all,
        // and a screen nobody sees waits for the next opening instead.
        if (_viewer_shown() && !_render_retry->isActive())
            _render_retry->start();
        return;
    }
    _render_retry->stop();

    const fs::path folder_path = folder_in(base, current_folder->toStdString());
    const ResolvedPage page = _resolve_page_at(folder_path, page_index);
    const PagePart part = _part_at(_place());
    _page_view->set_part(part);
    if (left_text_shown(page, part))
        _show_left_text(*page.left_text);
    else
        _hide_left_text();
    if (right_text_shown(page, part))
        _show_right_text(*page.right_text);
    else
        _hide_right_text();

    const QSize box = part_box(area, page, part);
    start_page_drawing(canvas, box);
    if (!page.image_name) {
        _awaited_picture.reset();
        _page_view->forget_page();
    } else if (std::optional<QPixmap> image = _load_photoimage(folder_path, *page.image_name, box)) {
        const PictureJob job = _picture_job(folder_path, *page.image_name, box, fit_of(part));
        _draw_page_picture({job.key, std::move(*image), _image_cache->page_size(job.key)}, job.file);
    }
    // The busy bar is for a page that has nothing to show at all.
    if (_awaited_picture && !_keep_showing(_awaited_picture->job, box))
        _page_progress->start_waiting();
    else
        _page_progress->stop();

    page_label->setText(QStringLiteral("%1 — Page %2/%3")
                            .arg(*current_folder, QString::number(page_index + 1), QString::number(pages.size())));
    prev_btn->setEnabled(_place_steps_away(-1).has_value());
    next_btn->setEnabled(_place_steps_away(1).has_value());
    _pictures_wanted_ahead = _pictures_ahead(folder_path, area);
    _want_pictures();
    _reading_pause->start();
}

// While the exact picture is made: a zoomed view of the same page goes on at the new box, any
// other page shows a picture of it at another size, if there is one.
bool ComicViewerApp::_keep_showing(const PictureJob& awaited, QSize box)
{
    if (_page_view->show_resized(awaited.key, box))
        return true;
    _page_view->forget_page();
    return _draw_stand_in(awaited.key, box, _part_at(_place()));
}

// The picture the renders wait for first, then the page view's, then the pages likely next.
void ComicViewerApp::_want_pictures()
{
    std::optional<PictureJob> awaited = _awaited_picture ? std::optional(_awaited_picture->job) : std::nullopt;
    std::vector<PictureJob> ahead = _page_view->wanted();
    if (!awaited && !ahead.empty()) {
        awaited = std::move(ahead.front());
        ahead.erase(ahead.begin());
    }
    for (const PictureJob& job : _pictures_wanted_ahead)
        if (!_image_cache->contains(job.key))
            ahead.push_back(job);
    picture_pipeline->want(std::move(awaited), std::move(ahead));
}

// The picture has the screen's own pixels and is drawn unscaled, or the page view draws the page
// at its zoom from it. It takes the place of a stand-in.
void ComicViewerApp::_draw_page_picture(const CachedPicture& picture, const fs::path& file)
{
    _clear_page_pictures();
    _page_view->show(picture, file);
    _held_picture = picture;
}

// A page picture for this screen: shrunk straight to the box's size in device pixels, or so that
// each of its halves fits the box.
PictureJob ComicViewerApp::_picture_job(const fs::path& folder_path, const std::string& fname, QSize box,
                                        PageFit fit) const
{
    const qreal ratio = canvas->devicePixelRatioF();
    ImageCacheKey key(current_folder.value_or(QString()), fname, box, ratio);
    key.fit = fit;
    return {std::move(key), path_in(folder_path, fname), device_size(box, ratio)};
}

// Takes the picture from the cache, or notes that this render waits for it: the pipeline prepares
// it and _on_picture_ready draws it, or reports its failure, when it comes.
std::optional<QPixmap> ComicViewerApp::_load_photoimage(const fs::path& folder_path, const std::string& fname,
                                                        QSize maxsize)
{
    PictureJob job = _picture_job(folder_path, fname, maxsize, fit_of(_part_at(_place())));
    if (std::optional<QPixmap> cached = _image_cache->find(job.key)) {
        _awaited_picture.reset();
        return cached;
    }
    if (_awaited_picture && _awaited_picture->job.key == job.key)
        ++_awaited_picture->renders;
    else
        _awaited_picture = AwaitedPicture{std::move(job), 1};
    return std::nullopt;
}

ResolvedPage ComicViewerApp::_resolve_page_at(const fs::path& folder_path, int index)
{
    return resolve_page(folder_path, *current_folder, pages[std::size_t(index)],
                        std::bind_front(&TextMemo::load, _text_memo.get()));
}

// The pages the reader is likely to turn to, or their halves, each at the box it would get in this
// content area. Both halves of a spread are one picture, wanted once.
std::vector<PictureJob> ComicViewerApp::_pictures_ahead(const fs::path& folder_path, QSize area)
{
    std::vector<PictureJob> ahead;
    for (const int step : _half_view ? std::span<const int>(HALVES_AHEAD) : std::span<const int>(PAGES_AHEAD)) {
        const std::optional<PagePlace> place = _place_steps_away(step);
        if (!place)
            continue;
        const ResolvedPage page = _resolve_page_at(folder_path, place->index);
        if (!page.image_name)
            continue;
        const PagePart part = _part_at(*place);
        PictureJob job = _picture_job(folder_path, *page.image_name, part_box(area, page, part), fit_of(part));
        const bool listed = std::ranges::any_of(ahead, [&](const PictureJob& other) { return other.key == job.key; });
        if (!listed && !_image_cache->contains(job.key))
            ahead.push_back(std::move(job));
    }
    return ahead;
}

void ComicViewerApp::_on_picture_ready(const PictureJob& job, ScaledPageImage result, bool awaited)
{
    std::optional<QPixmap> image;
    if (result.image) {
        result.image->setDevicePixelRatio(job.key.ratio);
        image = to_pixmap(std::move(*result.image));
        _image_cache->insert(job.key, *image, result.page_size);
    }
    // A zoomed view's picture that failed leaves the picture at hand in its place; the page's own
    // picture reports the file's failures.
    if (job.key.zoomed()) {
        if (image)
            _page_view->picture_ready(job, *image);
        return;
    }
    if (!awaited || !_awaited_picture || !(_awaited_picture->job.key == job.key))
        return;
    const AwaitedPicture waited = *std::exchange(_awaited_picture, std::nullopt);
    _page_progress->stop();
    if (image) {
        _draw_page_picture({job.key, *image, result.page_size}, job.file);
        if (!_page_view->wanted().empty())
            _want_pictures();
        return;
    }
    _clear_page_pictures();
    _page_view->forget_page();
    const QString path = display_path(job.file);
    for (int render = 0; render < waited.renders; ++render) {
        log(QStringLiteral("[Image] Error loading %1: %2").arg(path, QString::fromStdString(result.failure.text())));
        log(QStringLiteral("[Render] Failed to load image: %1").arg(path));
    }
}
