/*
 * Paints one cell of the thumbnail grid from what the model's roles say about its row. Sizes start
 * from a thumbnail side in device pixels, divided by the screen's ratio, so that thumbnails are
 * not enlarged on dense screens. cell_size and paint share the same padding and side, and a change
 * to the layout in one has to be matched in the other.
 */
#include "viewer/widgets/page_overview_delegate.h"

#include "viewer/pictures/page_overview_model.h"
#include "viewer/rules/viewer_constants.h"

#include <QPainter>
#include <QWidget>

namespace {

constexpr int CELL_PADDING = 8;
constexpr int CURRENT_FRAME = 3;
const QColor CURRENT_COLOUR(230, 180, 60);
const QColor FAILED_MARK(200, 60, 60);

qreal ratio_of(const QStyleOptionViewItem& option)
{
    return option.widget ? option.widget->devicePixelRatioF() : 1.0;
}

// The square a thumbnail is drawn in, in logical pixels.
int picture_side(qreal ratio) { return int(THUMBNAIL_SIDE / ratio); }

void draw_box(QPainter* painter, const QRect& box, bool marked)
{
    painter->fillRect(box, QColor(QString::fromLatin1(BOX_COLOUR)));
    if (!marked)
        return;
    painter->setPen(QPen(FAILED_MARK, 2));
    // Keeps the middle third: a box 90 wide loses 30 on each side, and the cross spans the 30
    // left.
    const QRect mark = box.adjusted(box.width() / 3, box.height() / 3, -box.width() / 3, -box.height() / 3);
    painter->drawLine(mark.topLeft(), mark.bottomRight());
    painter->drawLine(mark.topRight(), mark.bottomLeft());
}

void draw_thumbnail(QPainter* painter, const QRect& square, QPixmap thumbnail, qreal ratio)
{
    // Set on this function's own copy of the pixmap. size() still counts device pixels afterwards,
    // so 300 by 200 at ratio 2 is drawn 150 by 100, centred in the square.
    thumbnail.setDevicePixelRatio(ratio);
    const QSize size = (QSizeF(thumbnail.size()) / ratio).toSize();
    const QRect at(square.left() + (square.width() - size.width()) / 2,
                   square.top() + (square.height() - size.height()) / 2, size.width(), size.height());
    painter->drawPixmap(at, thumbnail);
}

}  // namespace

QSize PageOverviewDelegate::cell_size(qreal ratio, const QFontMetrics& metrics)
{
    const int side = picture_side(ratio);
    // The three paddings of the height go above the square, between it and the number, and into
    // the number's strip. With a side of 100 and a font height of 16, the cell is 116 by 140.
    return {side + 2 * CELL_PADDING, side + 3 * CELL_PADDING + metrics.height()};
}

QSize PageOverviewDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return cell_size(ratio_of(option), option.fontMetrics);
}

void PageOverviewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The view paints its cells with one painter, so pens set here must not carry over to the next
    // cell.
    painter->save();
    const qreal ratio = ratio_of(option);
    const QRect cell = option.rect;
    if (option.state & QStyle::State_Selected)
        painter->fillRect(cell, option.palette.highlight());
    const int side = picture_side(ratio);
    const QRect square(cell.left() + CELL_PADDING, cell.top() + CELL_PADDING, side, side);
    const auto state = PageOverviewModel::State(index.data(PageOverviewModel::StateRole).toInt());
    if (state == PageOverviewModel::State::shown)
        draw_thumbnail(painter, square, index.data(PageOverviewModel::ThumbnailRole).value<QPixmap>(), ratio);
    else
        draw_box(painter, square, state == PageOverviewModel::State::failed);
    if (index.data(PageOverviewModel::CurrentRole).toBool()) {
        painter->setPen(QPen(CURRENT_COLOUR, CURRENT_FRAME));
        painter->drawRect(square.adjusted(-CURRENT_FRAME, -CURRENT_FRAME, CURRENT_FRAME, CURRENT_FRAME));
    }
    const QRect number(cell.left(), square.bottom() + CELL_PADDING, cell.width(), option.fontMetrics.height() + CELL_PADDING);
    painter->setPen(option.state & QStyle::State_Selected ? option.palette.highlightedText().color() : QColor(Qt::lightGray));
    painter->drawText(number, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
    painter->restore();
}
