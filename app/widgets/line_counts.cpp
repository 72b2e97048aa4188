/*
 * Works out how many lines each paragraph takes at the view's present width, stores that in the
 * document's blocks and has the layout announce its size. Newly inserted text is handled from its
 * position to the document's end, while a width change is worked off in portions over repeated
 * calls.
 */
#include "app/widgets/line_counts.h"

#include "app/rules/text_slices.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// The block is a handle passed by value, so the count set on it lands in the document itself.
void count_lines(const QPlainTextEdit& view, QTextBlock block)
{
    const QTextDocument& document = *block.document();
    QTextLayout layout(block.text(), document.defaultFont());
    layout.setTextOption(document.defaultTextOption());
    // The view breaks lines at its viewport's width, less the document's margin on both sides.
    const qreal width = view.viewport()->width() - 2 * document.documentMargin();
    layout.beginLayout();
    // A line's width decides how much text it takes, so it must be set before the next line is
    // created.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(width);
    layout.endLayout();
    block.setLineCount(layout.lineCount());
}

}  // namespace

LineCounts::LineCounts(const QPlainTextEdit& view) : view_(view), width_(view.viewport()->width()) {}

void LineCounts::count_from(int position)
{
    for (QTextBlock block = view_.document()->findBlock(position); block.isValid(); block = block.next())
        count_lines(view_, block);
    size_changed();
}

void LineCounts::lay_out_from(int position)
{
    QAbstractTextDocumentLayout* layout = view_.document()->documentLayout();
    for (QTextBlock block = view_.document()->findBlock(position); block.isValid(); block = block.next())
        layout->blockBoundingRect(block);
}

bool LineCounts::recount_some()
{
    if (view_.viewport()->width() != width_) {
        width_ = view_.viewport()->width();
        // A width change in the middle of a recount starts it over at the first paragraph.
        next_recounted_ = 0;
    }
    if (!next_recounted_)
        return false;
    QTextBlock block = view_.document()->findBlockByNumber(*next_recounted_);
    // The limit is checked between paragraphs, so at least one is counted whole, however long. A
    // number past the document's end gives an invalid block, which ends the recount.
    for (qsizetype counted = 0; block.isValid() && counted < TEXT_SLICE_SIZE; block = block.next()) {
        count_lines(view_, block);
        counted += block.length();
    }
    next_recounted_ = block.isValid() ? std::optional(block.blockNumber()) : std::nullopt;
    size_changed();
    return true;
}

// The view fits its scroll bar to the count of lines when its document layout says the size changed.
void LineCounts::size_changed() const
{
    QAbstractTextDocumentLayout* layout = view_.document()->documentLayout();
    Q_EMIT layout->documentSizeChanged(layout->documentSize());
}
