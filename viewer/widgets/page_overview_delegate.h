#pragma once

#include <QStyledItemDelegate>

// Draws a page overview's cell: the thumbnail (or a plain box while it is made or for a page of
// text alone, a marked one where the page cannot be shown), its page number below, a frame about
// the current page. Every cell has the same size, so that the list lays out any number at once.
class PageOverviewDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The cell's size in a view on a screen of this pixel ratio.
    static QSize cell_size(qreal ratio, const QFontMetrics& metrics);
};
