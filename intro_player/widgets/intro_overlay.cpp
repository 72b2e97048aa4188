#include "intro_player/widgets/intro_player.h"

#include "app/platform/native_names.h"
#include "app/rules/device_pixels.h"
#include "app/rules/file_names.h"
#include "app/widgets/event_hook.h"
#include "intro_player/pictures/frame_picture.h"
#include "intro_player/rules/intro_folder.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// The smallest canvas size a frame is measured against, as if the canvas were laid out.
constexpr int MIN_CANVAS_SIDE = 16;

void paint_black(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::black);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

}  // namespace

void IntroPlayer::_build_ui()
{
    frame = new QFrame(root);
    frame->setObjectName(QStringLiteral("intro_overlay"));
    paint_black(frame);
    frame->setGeometry(root->rect());
    frame->raise();
    _follow_root = new EventHook(root, {QEvent::Resize}, [this] {
        if (frame)
            frame->setGeometry(root->rect());
    });

    canvas = new QWidget(frame);
    canvas->setObjectName(QStringLiteral("intro_canvas"));
    paint_black(canvas);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(canvas);

    _picture = new QLabel(canvas);
    _picture->setObjectName(QStringLiteral("intro_picture"));
    _picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    _picture->hide();

    // Settle the window's size and every pending layout now, without handling input or timers,
    // so that the first frame is measured against the canvas's real size.
    frame->show();
    root->show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void IntroPlayer::_show_frame(int index)
{
    if (!canvas || index < 0 || static_cast<std::size_t>(index) >= frame_files.size())
        return;
    const std::filesystem::path path = path_in(intro_dir, frame_files[static_cast<std::size_t>(index)]);
    const FrameDecode decoded = decode_frame(path);
    if (!decoded.rgba) {
        log(QStringLiteral("[Intro] Error loading frame %1: %2").arg(display_path(path), decoded.error));
        return;
    }
    const QSize area(std::max(canvas->width(), MIN_CANVAS_SIDE), std::max(canvas->height(), MIN_CANVAS_SIDE));
    const QImage& rgba = *decoded.rgba;
    if (rgba.width() == 0 || rgba.height() == 0)
        return;
    // Enlarged in device pixels and marked so, that the toolkit does not scale it a second time.
    const qreal ratio = canvas->devicePixelRatioF();
    const int scale = frame_scale(device_size(area, ratio), rgba.size());
    QImage picture = enlarge_over_black(rgba, scale, std::move(_spare_pixels));
    if (picture.isNull())
        picture = enlarge_over_black(rgba, 1);
    picture.setDevicePixelRatio(ratio);
    const std::optional<QPixmap> shown_before = std::exchange(_photo, QPixmap::fromImage(std::move(picture)));
    _place_photo(area, ratio);
    // Once the label lets go of it, the old picture's memory is ours alone again.
    _spare_pixels = shown_before ? shown_before->toImage() : QImage();
}

void IntroPlayer::_place_photo(QSize area, qreal ratio)
{
    const QRect geometry = picture_geometry(area, _photo->size(), ratio);
    // Where the label reaches past the picture, the black beneath must be painted first.
    const bool picture_fills_label = QSizeF(geometry.size()) * ratio == QSizeF(_photo->size());
    _picture->setAttribute(Qt::WA_OpaquePaintEvent, picture_fills_label);
    _picture->setPixmap(*_photo);
    _picture->setGeometry(geometry);
    _picture->show();
}

void IntroPlayer::_destroy_ui()
{
    _cancel_tick();
    delete _follow_root.data();
    delete frame.data();
    frame = nullptr;
    canvas = nullptr;
    _picture = nullptr;
    _photo.reset();
    _spare_pixels = QImage();
}
