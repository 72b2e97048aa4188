/*
 * Draws the current page: resolves its texts and image, sets the side panels, sizes the image box
 * from what they leave, then fills the scene and updates the label and buttons. The panels are
 * decided first because the box depends on which are shown. Scaled images come from the cache when
 * possible, otherwise from the loader, and a failure is logged while the rest of the page is still
 * shown.
 */
#include "app/comic_viewer_app.h"

#include "viewer/episode_scan.h"
#include "viewer/page_image.h"
#include "viewer/page_layout.h"
#include "viewer/paths.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace fs = std::filesystem;

namespace {

// Empty text counts as none, so it neither opens a panel nor narrows the image box.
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
    // Deletes the previous page's items; the background is added first so that the image lies over
    // it.
    scene->clear();
    scene->addRect(0, 0, box.width(), box.height(), Qt::NoPen, QColor(QString::fromLatin1(BOX_COLOUR)));
}

}  // namespace

void ComicViewerApp::_on_canvas_resize()
{
    _render_current_page();
}

void ComicViewerApp::_render_current_page()
{
    // Also keeps the page lookup below from indexing an empty list; `page_index` itself must
    // already be in range.
    if (!current_folder || current_folder->isEmpty() || pages.empty())
        return;
    const QSize area = content->size();
    if (area.width() < MIN_CONTENT_SIDE || area.height() < MIN_CONTENT_SIDE) {
        // Tries again until the content area has a usable size. With `this` as context, the call
        // is dropped if the object is destroyed first.
        QTimer::singleShot(RENDER_RETRY_MS, this, &ComicViewerApp::_render_current_page);
        return;
    }

    const fs::path folder_path = episode_folder(base, *current_folder);
    const ResolvedPage page = resolve_page(folder_path, *current_folder, pages[std::size_t(page_index)],
                                           std::bind_front(&TextMemo::load, &_text_memo));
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
    if (page.image_name) {
        if (const std::optional<QPixmap> image = _load_photoimage(folder_path, *page.image_name, box))
            canvas->scene()->addPixmap(*image)->setPos(image_offset(box, image->size()));
        else
            log(QStringLiteral("[Render] Failed to load image: %1").arg(display_path(folder_path / fs::path(*page.image_name))));
    }

    page_label->setText(QStringLiteral("%1 — Page %2/%3")
                            .arg(*current_folder, QString::number(page_index + 1), QString::number(pages.size())));
    prev_btn->setEnabled(page_index > 0);
    next_btn->setEnabled(page_index < int(pages.size()) - 1);
}

std::optional<QPixmap> ComicViewerApp::_load_photoimage(const fs::path& folder_path, const std::string& fname,
                                                        QSize maxsize)
{
    // The episode is part of the key because file names can recur between folders, and the box
    // because each size is a separate picture.
    const ImageCacheKey key{current_folder.value_or(QString()), fname, maxsize};
    if (std::optional<QPixmap> cached = _image_cache.find(key))
        return cached;
    const fs::path file = folder_path / fs::path(fname);
    ScaledPageImage loaded = load_scaled_page_image(file, maxsize);
    // Failures are not cached, so the next drawing of this page tries the file again.
    if (!loaded.image) {
        log(QStringLiteral("[Image] Error loading %1: %2").arg(display_path(file), loaded.error));
        return std::nullopt;
    }
    // Must come before the return, which moves the pixmap out of `loaded`.
    _image_cache.insert(key, *loaded.image);
    return std::move(loaded.image);
}
