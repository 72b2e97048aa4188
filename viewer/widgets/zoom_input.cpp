#include "app/widgets/comic_viewer_app.h"

#include "app/widgets/event_sink.h"
#include "viewer/widgets/page_view.h"

#include <QFrame>
#include <QGraphicsView>
#include <QKeySequence>
#include <QMouseEvent>
#include <QShortcut>
#include <QTouchEvent>

#include <cmath>
#include <functional>
#include <utility>

namespace {

// A horizontal swipe at least this long, and twice as long as it is high, turns the page.
constexpr qreal SWIPE_LENGTH = 60;

qreal spread_of(const QList<QEventPoint>& points) { return QLineF(points[0].position(), points[1].position()).length(); }

QPointF centre_of(const QList<QEventPoint>& points)
{
    QPointF sum;
    for (const QEventPoint& point : points)
        sum += point.position();
    return sum / qreal(points.size());
}

}  // namespace

// The zoom's keys, and the one-page view's, belong to the viewer screen: shortcuts of its frame act only while it is shown,
// and leave the keys to the menu otherwise.
void ComicViewerApp::_bind_zoom_input()
{
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier, ctrl = Qt::ControlModifier, ctrl_keypad = keypad | ctrl;
    const auto zoom = [this](int steps) { return [this, steps] { _page_view->zoom_steps(steps); }; };
    const std::pair<std::vector<QKeySequence>, std::function<void()>> bindings[] = {
        {{Qt::Key_Plus, Qt::Key_Equal, keypad | Qt::Key_Plus, ctrl | Qt::Key_Plus, ctrl | Qt::Key_Equal,
          ctrl_keypad | Qt::Key_Plus},
         zoom(1)},
        {{Qt::Key_Minus, keypad | Qt::Key_Minus, ctrl | Qt::Key_Minus, ctrl_keypad | Qt::Key_Minus}, zoom(-1)},
        {{Qt::Key_0, ctrl | Qt::Key_0, keypad | Qt::Key_0}, [this] { _page_view->fit(); }},
        {{Qt::Key_1}, [this] { _page_view->actual_size(); }},
        {{Qt::Key_W}, [this] { _page_view->fit_width(); }},
        {{Qt::Key_Up}, [this] { _page_view->scroll_tenths(-1); }},
        {{Qt::Key_Down}, [this] { _page_view->scroll_tenths(1); }},
        {{Qt::Key_Space}, [this] { _read_on(); }},
        {{Qt::ShiftModifier | Qt::Key_Space}, [this] { _read_back(); }},
        {{Qt::Key_S}, [this] { toggle_half_view(); }},
    };
    for (const auto& [keys, operation] : bindings)
        for (const QKeySequence& key : keys) {
            auto* shortcut = new QShortcut(key, viewer_frame);
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, this, [this, operation] {
                operation();
                _after_view_change();
            });
        }
    QWidget* viewport = canvas->viewport();
    viewport->setAttribute(Qt::WA_AcceptTouchEvents);
    new EventSink(viewport, {QEvent::MouseButtonPress, QEvent::MouseMove, QEvent::MouseButtonRelease},
                  [this](QObject*, QEvent* event) { return _on_canvas_drag(event); });
    new EventSink(viewport, {QEvent::TouchBegin, QEvent::TouchUpdate, QEvent::TouchEnd, QEvent::TouchCancel},
                  [this](QObject*, QEvent* event) { return _on_canvas_touch(event); });
}

void ComicViewerApp::_after_view_change()
{
    canvas->viewport()->setCursor(_gesture ? Qt::ClosedHandCursor
                                  : _page_view->zoomed() ? Qt::OpenHandCursor
                                                         : Qt::ArrowCursor);
}

// Space reads on a screenful at a time, and at the end of the page turns to the next at its start.
void ComicViewerApp::_read_on()
{
    if (!_page_view->next_screenful())
        _turn_forward();
}

void ComicViewerApp::_read_back()
{
    if (_page_view->previous_screenful() || !_place_steps_away(-1))
        return;
    if (_page_view->zoomed())
        _page_view->start_next_page_at_end();
    _turn_back();
}

// The left button drags a zoomed page; the middle button holds the lens.
bool ComicViewerApp::_on_canvas_drag(QEvent* event)
{
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPointF at = mouse->position();
    if (event->type() == QEvent::MouseButtonPress) {
        if (mouse->button() == Qt::MiddleButton && _page_view->has_page()) {
            _page_view->show_lens(at);
            return true;
        }
        if (mouse->button() != Qt::LeftButton || !_page_view->zoomed())
            return false;
        _gesture = CanvasGesture{at, at, 0};
    } else if (event->type() == QEvent::MouseMove) {
        if (_page_view->lens_shown())
            _page_view->show_lens(at);
        if (!_gesture)
            return false;
        const QPointF moved = (_gesture->last - at) * canvas->devicePixelRatioF();
        _gesture->last = at;
        _page_view->pan(moved.toPoint());
    } else if (mouse->button() == Qt::MiddleButton) {
        _page_view->hide_lens();
    } else if (mouse->button() == Qt::LeftButton && _gesture) {
        _gesture.reset();
    } else {
        return false;
    }
    _after_view_change();
    return true;
}

// Two fingers pinch the zoom about their centre; one drags a zoomed page, or swipes the page over.
bool ComicViewerApp::_on_canvas_touch(QEvent* event)
{
    auto* touch = static_cast<QTouchEvent*>(event);
    const QList<QEventPoint>& points = touch->points();
    if (event->type() == QEvent::TouchCancel || points.isEmpty()) {
        _gesture.reset();
        return true;
    }
    const QPointF centre = centre_of(points);
    const qreal spread = points.size() >= 2 ? spread_of(points) : 0;
    if (event->type() == QEvent::TouchBegin || !_gesture) {
        _gesture = CanvasGesture{centre, centre, spread};
        return true;
    }
    if (event->type() == QEvent::TouchEnd) {
        const QPointF swipe = centre - _gesture->start;
        const bool swiped = _gesture->spread == 0 && !_page_view->zoomed() && std::abs(swipe.x()) >= SWIPE_LENGTH
                         && std::abs(swipe.x()) >= 2 * std::abs(swipe.y());
        _gesture.reset();
        if (swiped)
            swipe.x() < 0 ? _turn_forward() : _turn_back();
        _after_view_change();
        return true;
    }
    if (spread > 0 && _gesture->spread > 0)
        _page_view->zoom_by(spread / _gesture->spread, centre);
    else if (spread == 0 && _page_view->zoomed())
        _page_view->pan(((_gesture->last - centre) * canvas->devicePixelRatioF()).toPoint());
    // A second finger that joins starts a pinch; one that leaves ends it without a swipe.
    _gesture->spread = spread > 0 ? spread : (_gesture->spread > 0 ? -1 : 0);
    _gesture->last = centre;
    return true;
}
