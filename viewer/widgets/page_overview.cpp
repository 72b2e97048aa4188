/*
 * Lays a list of page thumbnails over its parent and reports the page chosen. Showing it fills the
 * model first, then covers the parent, sizes the grid and selects the current page. Key events of
 * the list are looked at before the list acts on them, and scrolling tells the model which row is
 * in the middle. Closing hands the focus back, hides the widget and empties the model, so each
 * opening has to supply the pages again.
 */
#include "viewer/widgets/page_overview.h"

#include "app/widgets/event_hook.h"
#include "app/widgets/event_sink.h"
#include "viewer/rules/viewer_constants.h"
#include "viewer/widgets/page_overview_delegate.h"

#include <QKeyEvent>
#include <QListView>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

bool closes(const QKeyEvent* key)
{
    // The keypad flag says only where the key sits, so it is masked out; Ctrl+T or Shift+T does
    // not close.
    const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    return plain && (key->key() == Qt::Key_Escape || key->key() == Qt::Key_T);
}

// Fullscreen and the keys help still reach the window.
bool left_to_the_window(const QKeyEvent* key) { return key->key() == Qt::Key_F11 || key->key() == Qt::Key_F1; }

QListView* make_list(QWidget* parent)
{
    auto* list = new QListView(parent);
    list->setObjectName(QStringLiteral("page_overview_list"));
    list->setAccessibleName(QStringLiteral("Pages"));
    list->setViewMode(QListView::ListMode);
    list->setFlow(QListView::LeftToRight);
    list->setWrapping(true);
    // Lays the rows out again whenever the list is resized; the default would keep the first
    // arrangement.
    list->setResizeMode(QListView::Adjust);
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setFrameShape(QFrame::NoFrame);
    list->setStyleSheet(QStringLiteral("QListView { background: %1; }").arg(QString::fromLatin1(CANVAS_COLOUR)));
    return list;
}

}  // namespace

PageOverview::PageOverview(QWidget* parent, OpenPage open_page, int workers, ThumbnailMaker make)
    : QWidget(parent), open_page_(std::move(open_page)), model_(new PageOverviewModel(this, workers, std::move(make))),
      list_(make_list(this))
{
    setObjectName(QStringLiteral("page_overview"));
    hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    auto* delegate = new PageOverviewDelegate(list_);
    list_->setItemDelegate(delegate);
    list_->setModel(model_);
    new EventHook(parent, {QEvent::Resize}, [this] { setGeometry(parentWidget()->rect()); });
    new EventSink(list_, {QEvent::ShortcutOverride, QEvent::KeyPress}, [this](QObject*, QEvent* event) { return on_key(event); });
    connect(list_, &QListView::clicked, this, &PageOverview::choose);
    connect(list_, &QListView::activated, this, &PageOverview::choose);
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, &PageOverview::follow_scrolling);
}

void PageOverview::show_pages(int count, int current, PageOverviewModel::PictureFile picture_file)
{
    model_->show_pages(count, current, std::move(picture_file));
    setGeometry(parentWidget()->rect());
    show();
    raise();
    // Worked out at each opening, because the pixel ratio changes when the window moves to another
    // screen. It comes before the scrolling below, which depends on where the cells lie.
    list_->setGridSize(PageOverviewDelegate::cell_size(list_->devicePixelRatioF(), list_->fontMetrics()));
    list_->setCurrentIndex(model_->index(model_->current()));
    list_->scrollTo(list_->currentIndex(), QAbstractItemView::PositionAtCenter);
    list_->setFocus(Qt::OtherFocusReason);
}

// The keys go back to the viewer screen, whatever would take the focus next.
void PageOverview::close_overview()
{
    // Has to be asked before hide(): Qt moves the focus on from a widget being hidden, and the
    // list would no longer have it.
    if (list_->hasFocus())
        parentWidget()->setFocus(Qt::OtherFocusReason);
    hide();
    model_->clear();
}

// While shown, the overview keeps every key but those left to the window from the window's shortcuts.
bool PageOverview::on_key(QEvent* event)
{
    auto* key = static_cast<QKeyEvent*>(event);
    if (left_to_the_window(key))
        return false;
    // Qt sends this event before it tries shortcuts. Accepting it makes the key arrive again as an
    // ordinary KeyPress, which is where T and Escape close the overview and other keys are left to
    // the list.
    if (event->type() == QEvent::ShortcutOverride) {
        key->accept();
        return true;
    }
    if (!closes(key))
        return false;
    close_overview();
    return true;
}

void PageOverview::choose(const QModelIndex& index)
{
    // Where the style activates items on a single click, one click emits both clicked and
    // activated. The first call hides the overview, so the second stops here and the page opens
    // once.
    if (isHidden() || !index.isValid())
        return;
    // Closes first because the viewer's _go_to_page refuses to turn pages while the overview is
    // visible.
    close_overview();
    open_page_(index.row());
}

// The thumbnails held follow the rows in sight.
void PageOverview::follow_scrolling()
{
    // The middle can fall on no cell, such as beside a short last row; the model then keeps its
    // previous centre.
    const QModelIndex middle = list_->indexAt(list_->viewport()->rect().center());
    if (middle.isValid())
        model_->centre_on(middle.row());
}
