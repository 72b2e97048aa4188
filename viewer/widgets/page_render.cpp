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

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <functional>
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
    const bool left_shown = has_text(page.left_text);
    const bool right_shown = has_text(page.right_text);
    if (left_shown)
        _show_left_text(*page.left_text);
    else
        _hide_left_text();
    if (right_shown)
        _show_right_text(*page.right_text);
    else
        _hide_right_text();

    const QSize box = image_box(area, left_shown, right_shown);
    start_page_drawing(canvas, box);
    if (!page.image_name)
        _awaited_picture.reset();
    else if (std::optional<QPixmap> image = _load_photoimage(folder_path, *page.image_name, box))
        _draw_page_picture({_picture_job(folder_path, *page.image_name, box).key, std::move(*image)});
    // The busy bar is for a page that has nothing to show at all.
    if (_awaited_picture && !_draw_stand_in(_awaited_picture->job.key, box))
        _page_progress->start_waiting();
    else
        _page_progress->stop();

    page_label->setText(QStringLiteral("%1 — Page %2/%3")
                            .arg(*current_folder, QString::number(page_index + 1), QString::number(pages.size())));
    prev_btn->setEnabled(page_index > 0);
    next_btn->setEnabled(page_index < int(pages.size()) - 1);
    _picture_pipeline->want(_awaited_picture ? std::optional(_awaited_picture->job) : std::nullopt,
                           _pictures_ahead(folder_path, area));
    _reading_pause->start();
}

// The picture has the screen's own pixels and is drawn unscaled; it is placed in layout pixels.
// It takes the place of a stand-in.
void ComicViewerApp::_draw_page_picture(const CachedPicture& picture)
{
    _clear_page_pictures();
    canvas->scene()->addPixmap(picture.image)->setPos(image_offset(picture.key.box, picture.image.deviceIndependentSize()));
    _held_picture = picture;
}

// A page picture for this screen: shrunk straight to the box's size in device pixels.
PictureJob ComicViewerApp::_picture_job(const fs::path& folder_path, const std::string& fname, QSize box) const
{
    const qreal ratio = canvas->devicePixelRatioF();
    return {{current_folder.value_or(QString()), fname, box, ratio}, path_in(folder_path, fname), device_size(box, ratio)};
}

// Takes the picture from the cache, or notes that this render waits for it: the pipeline prepares
// it and _on_picture_ready draws it, or reports its failure, when it comes.
std::optional<QPixmap> ComicViewerApp::_load_photoimage(const fs::path& folder_path, const std::string& fname,
                                                        QSize maxsize)
{
    PictureJob job = _picture_job(folder_path, fname, maxsize);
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

// The pages the reader is likely to turn to, each at the box it would get in this content area.
std::vector<PictureJob> ComicViewerApp::_pictures_ahead(const fs::path& folder_path, QSize area)
{
    std::vector<PictureJob> ahead;
    for (const int step : PAGES_AHEAD) {
        const int index = page_index + step;
        if (index < 0 || index >= int(pages.size()))
            continue;
        const ResolvedPage page = _resolve_page_at(folder_path, index);
        if (!page.image_name)
            continue;
        PictureJob job = _picture_job(folder_path, *page.image_name,
                                      image_box(area, has_text(page.left_text), has_text(page.right_text)));
        if (!_image_cache->contains(job.key))
            ahead.push_back(std::move(job));
    }
    return ahead;
}

void ComicViewerApp::_on_picture_ready(const PictureJob& job, ScaledPageImage result, bool shown)
{
    std::optional<QPixmap> image;
    if (result.image) {
        result.image->setDevicePixelRatio(job.key.ratio);
        image = to_pixmap(std::move(*result.image));
        _image_cache->insert(job.key, *image);
    }
    if (!shown || !_awaited_picture || !(_awaited_picture->job.key == job.key))
        return;
    const AwaitedPicture awaited = *std::exchange(_awaited_picture, std::nullopt);
    _page_progress->stop();
    if (image) {
        _draw_page_picture({job.key, *image});
        return;
    }
    _clear_page_pictures();
    const QString path = display_path(job.file);
    for (int render = 0; render < awaited.renders; ++render) {
        log(QStringLiteral("[Image] Error loading %1: %2").arg(path, QString::fromStdString(result.failure.text)));
        log(QStringLiteral("[Render] Failed to load image: %1").arg(path));
    }
}
