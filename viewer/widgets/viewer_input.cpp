#include "app/widgets/comic_viewer_app.h"

#include "app/widgets/event_sink.h"
#include "viewer/widgets/page_view.h"

#include <QApplication>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QWheelEvent>

namespace {

bool plain(const QKeyEvent* key) { return (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier; }

// A focused text panel keeps the page keys to scroll itself; the keys that turn pages or leave
// still reach the window's shortcuts, whatever the view would do with them.
bool route_text_panel_key(QEvent* event)
{
    auto* key = static_cast<QKeyEvent*>(event);
    if (!plain(key))
        return false;
    switch (key->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        key->accept();
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Escape:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_F11:
        key->ignore();
        return true;
    default:
        return false;
    }
}

}  // namespace

void ComicViewerApp::_bind_viewer_input()
{
    for (QPlainTextEdit* text : {left_text, right_text})
        new EventSink(text, {QEvent::ShortcutOverride}, [](QObject*, QEvent* event) { return route_text_panel_key(event); });
    new EventSink(canvas->viewport(), {QEvent::Wheel, QEvent::MouseButtonDblClick},
                  [this](QObject*, QEvent* event) { return _on_canvas_mouse(event); });
    // The back and forward buttons turn pages wherever the pointer lies on the viewer screen. The
    // application outlives the window, which owns the sink.
    new EventSink(qApp, {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick},
                  [this](QObject* watched, QEvent* event) { return _on_side_button(watched, event); }, this);
}

bool ComicViewerApp::_on_canvas_mouse(QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        toggle_fullscreen();
        return true;
    }
    auto* wheel = static_cast<QWheelEvent*>(event);
    const int notches = _wheel_steps.add(wheel->angleDelta().y());
    // Held with the lens or with Ctrl, the wheel zooms, away from the reader in; over a zoomed page
    // it scrolls; else away from the reader turns back, as a page scrolled down shows what comes next.
    if (_page_view->lens_shown())
        _page_view->lens_steps(notches);
    else if (wheel->modifiers() & Qt::ControlModifier)
        _page_view->zoom_steps(notches, wheel->position());
    else if (_page_view->zoomed())
        _page_view->scroll_tenths(-notches);
    else
        _turn_pages(-notches);
    _after_view_change();
    return true;
}

void ComicViewerApp::_turn_pages(int steps)
{
    for (; steps > 0; --steps)
        _turn_forward();
    for (; steps < 0; ++steps)
        _turn_back();
}

bool ComicViewerApp::_on_side_button(QObject* watched, QEvent* event)
{
    const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
    auto* widget = qobject_cast<QWidget*>(watched);
    if ((button != Qt::BackButton && button != Qt::ForwardButton) || !widget || widget->window() != this)
        return false;
    if (button == Qt::BackButton)
        _turn_back();
    else
        _turn_forward();
    return true;
}
