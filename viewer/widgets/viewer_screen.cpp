/*
 * Builds the viewer screen once: a top bar with the back button, page label and page buttons, and
 * below it a grid with the canvas in the middle column. The side panels are built hidden and stay
 * out of the grid until they are shown. _build_viewer_frame() also makes the page view, the
 * progress display and two single-shot timers, and binds the input last, when the widgets it needs
 * exist. Small helpers build the named widgets, margin cells and text panels, and Qt parents own
 * what they create.
 */
#include "app/widgets/comic_viewer_app.h"

#include "app/widgets/event_hook.h"
#include "app/widgets/fonts.h"
#include "app/widgets/text_view.h"
#include "viewer/rules/viewer_constants.h"
#include "viewer/widgets/page_progress.h"
#include "viewer/widgets/page_view.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int TEXT_VIEW_COLUMNS = 40;

template <typename Widget, typename... Args>
Widget* named(const char* name, Args&&... args)
{
    // The new widget belongs to the parent passed among the arguments; the caller holds a plain
    // pointer.
    auto* widget = new Widget(std::forward<Args>(args)...);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A layout cell holding one widget with room around it, for margins that belong outside the widget.
QBoxLayout* with_margins(QWidget* widget, QMargins margins)
{
    // Created without a parent; the layout it is added to takes it over.
    auto* cell = new QHBoxLayout;
    cell->setContentsMargins(margins);
    cell->setSpacing(0);
    cell->addWidget(widget);
    return cell;
}

QBoxLayout* bare_row(QWidget* owner)
{
    // Passing the owner installs the row as that widget's layout, so call this once for each
    // widget.
    auto* row = new QHBoxLayout(owner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    return row;
}

// Wide enough for the given number of digit-zero widths of the view's own font, between its
// frame and the document margins.
void set_width_in_digits(QPlainTextEdit* view, int columns)
{
    // With zeros 8 pixels wide, 40 columns need 320; a frame of 1 and a document margin of 4 add 2
    // + 8, for a minimum of 330. The font must be set before this is measured.
    const int text = columns * QFontMetrics(view->font()).horizontalAdvance(QLatin1Char('0'));
    const int chrome = 2 * view->frameWidth() + 2 * int(view->document()->documentMargin());
    view->setMinimumWidth(text + chrome);
}

// Plain pointers into the widget tree, handed back so that the window can keep them; the struct
// owns nothing.
struct TextPanel {
    QFrame* frame;
    QPlainTextEdit* text;
    QScrollBar* scroll;
};

// The text lies on the left and the scroll bar on the right in both panels. The frame's own
// outer margin stands for its gap in the grid, so showing and hiding move one widget.
TextPanel build_text_panel(QWidget* parent, const char* side, QMargins frame_gap, QMargins text_margins)
{
    const QByteArray prefix(side);
    // The joined name is a temporary that lives until the end of this statement, which is long
    // enough because named() copies it into a QString.
    auto* frame = named<QFrame>((prefix + "_frame").constData(), parent);
    frame->hide();
    auto* text = make_read_only_text_view(frame, QFont(QString::fromLatin1(UI_FONT_FAMILY), 10));
    text->setObjectName(QString::fromLatin1(prefix + "_text"));
    set_width_in_digits(text, TEXT_VIEW_COLUMNS);
    auto* scroll = make_linked_scroll_bar(frame, text);
    scroll->setObjectName(QString::fromLatin1(prefix + "_scroll"));

    QBoxLayout* row = bare_row(frame);
    // Replaces the zero margins set by bare_row() with the panel's gap.
    row->setContentsMargins(frame_gap);
    // The stretch gives spare width to the text, while the scroll bar keeps its own.
    row->addLayout(with_margins(text, text_margins), 1);
    row->addLayout(with_margins(scroll, QMargins(0, 6, 0, 6)));
    return {frame, text, scroll};
}

QGraphicsView* build_canvas(QWidget* parent)
{
    auto* canvas = named<QGraphicsView>("canvas", parent);
    // The canvas is the scene's parent, because setScene() does not take ownership.
    canvas->setScene(new QGraphicsScene(canvas));
    canvas->setFrameShape(QFrame::NoFrame);
    // PageView pans by redrawing at another origin, so the view's own scroll bars stay off and
    // take no room from the page.
    canvas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    canvas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Keeps a scene smaller than the viewport at the top left. Centred, which is Qt's default, it
    // would shift the pictures that PageView places from the box's corner.
    canvas->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    canvas->setBackgroundBrush(QColor(QString::fromLatin1(CANVAS_COLOUR)));
    return canvas;
}

}  // namespace

void ComicViewerApp::_build_viewer_frame()
{
    viewer_frame = named<QFrame>("viewer_frame", centralWidget());
    viewer_frame->hide();
    auto* screen = new QVBoxLayout(viewer_frame);
    screen->setContentsMargins(0, 0, 0, 0);
    screen->setSpacing(0);

    auto* top_bar = named<QFrame>("top_bar", viewer_frame);
    QBoxLayout* bar = bare_row(top_bar);
    screen->addLayout(with_margins(top_bar, QMargins(6, 6, 6, 6)));

    back_btn = named<QPushButton>("back_btn", QStringLiteral("⟵ Back to menu"), top_bar);
    connect(back_btn, &QPushButton::clicked, this, &ComicViewerApp::show_menu);
    bar->addWidget(back_btn);
    page_label = named<QLabel>("page_label", QStringLiteral("Episode — Page 0/0"), top_bar);
    page_label->setFont(QFont(QString::fromLatin1(UI_FONT_FAMILY), 12));
    bar->addLayout(with_margins(page_label, QMargins(12, 0, 12, 0)));
    bar->addStretch(1);

    auto* nav_frame = named<QFrame>("nav_frame", top_bar);
    QBoxLayout* nav = bare_row(nav_frame);
    bar->addWidget(nav_frame);
    prev_btn = named<QPushButton>("prev_btn", QStringLiteral("← Prev"), nav_frame);
    connect(prev_btn, &QPushButton::clicked, this, &ComicViewerApp::prev_page);
    nav->addLayout(with_margins(prev_btn, QMargins(4, 0, 4, 0)));
    next_btn = named<QPushButton>("next_btn", QStringLiteral("Next →"), nav_frame);
    connect(next_btn, &QPushButton::clicked, this, &ComicViewerApp::next_page);
    nav->addLayout(with_margins(next_btn, QMargins(4, 0, 4, 0)));

    content = named<QFrame>("content", viewer_frame);
    // The stretch gives content all the height that the top bar leaves.
    screen->addWidget(content, 1);
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setRowStretch(0, 1);
    // Only the middle column stretches, so the canvas takes the width that the panels do not use.
    grid->setColumnStretch(0, 0);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 0);

    // The frame is not added to the grid here; show_panel() does that when there is text to show.
    const TextPanel left = build_text_panel(content, "left", QMargins(6, 0, 0, 0), QMargins(6, 6, 0, 6));
    left_frame = left.frame;
    left_text = left.text;
    left_scroll = left.scroll;

    canvas = build_canvas(content);
    grid->addWidget(canvas, 0, 1);
    _page_progress = new PageProgress(canvas);
    // PageView keeps a reference to the cache, so _image_cache must exist before this line and
    // outlive the view.
    _page_view = new PageView(canvas, *_image_cache, [this] { _want_pictures(); });
    _render_retry = new QTimer(this);
    // Single shot: each start gives at most one new attempt at rendering, and a further one needs
    // another start.
    _render_retry->setSingleShot(true);
    _render_retry->setInterval(RENDER_RETRY_MS);
    connect(_render_retry, &QTimer::timeout, this, &ComicViewerApp::_render_current_page);
    _reading_pause = new QTimer(this);
    _reading_pause->setObjectName(QStringLiteral("reading_pause"));
    // Fires once after a start; starting it again while it runs begins the full interval anew.
    _reading_pause->setSingleShot(true);
    _reading_pause->setInterval(READING_PAUSE_MS);
    connect(_reading_pause, &QTimer::timeout, this, &ComicViewerApp::_on_reading_pause);
    // A move to a screen of another pixel ratio needs pictures made for that screen.
    new EventHook(canvas, {QEvent::Resize, QEvent::Move, QEvent::ScreenChangeInternal}, [this] { _on_canvas_resize(); });

    // The margins mirror the left panel's, with the 6 pixel gap at the window's outer edge, but
    // the scroll bar still lies to the right of the text.
    const TextPanel right = build_text_panel(content, "right", QMargins(0, 0, 6, 0), QMargins(0, 6, 6, 6));
    right_frame = right.frame;
    right_text = right.text;
    right_scroll = right.scroll;
    // Comes after both panels and the canvas, since it attaches event sinks to left_text,
    // right_text and the canvas's viewport.
    _bind_viewer_input();
    _bind_zoom_input();
}
