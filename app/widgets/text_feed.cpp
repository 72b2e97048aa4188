#include "app/widgets/text_feed.h"

#include "app/rules/break_hints.h"
#include "app/rules/text_slices.h"
#include "app/rules/visible_controls.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// Line ends stay where they are, so a slice of whole paragraphs gets the hints and stand-ins
// that the whole text would get there.
QString shown_form(QStringView slice)
{
    return with_break_hints(with_visible_controls(slice.toString()));
}

// Outside an edit block the cursor works out afterwards where it stands on screen, which costs
// another pass over a long paragraph that it ends in.
void append(QTextDocument* document, const QString& text)
{
    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    end.beginEditBlock();
    end.insertText(text);
    end.endEditBlock();
}

}  // namespace

TextFeed::TextFeed(QPlainTextEdit* view) : QObject(view), view_(view)
{
    // A read-only view has nothing to undo; kept, the removed texts would stay in memory.
    view->document()->setUndoRedoEnabled(false);
    next_step_.setSingleShot(true);
    next_step_.setInterval(0);
    connect(&next_step_, &QTimer::timeout, this, &TextFeed::step);
}

TextFeed& TextFeed::of(QPlainTextEdit* view)
{
    if (TextFeed* feed = find(view))
        return *feed;
    return *new TextFeed(view);
}

TextFeed* TextFeed::find(const QPlainTextEdit* view)
{
    for (QObject* child : view->children()) {
        if (auto* feed = dynamic_cast<TextFeed*>(child))
            return feed;
    }
    return nullptr;
}

void TextFeed::show(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    fed_ = 0;
    prepared_.reset();
    next_step_.stop();
    joins_.clear();
    view_->document()->clear();
    // A paragraph longer than a slice waits for the next turns, when a panel being shown has its
    // final width: put in at once, at the width of a panel not yet laid out, the view came to show
    // a later piece at its top.
    if (!ends_within_paragraph(text_, slice_end(text_, 0))) {
        prepare_slice();
        put_in_slice();
    }
    if (!complete())
        next_step_.start();
}

void TextFeed::step()
{
    if (prepared_)
        put_in_slice();
    else
        prepare_slice();
    if (!complete())
        next_step_.start();
}

void TextFeed::prepare_slice()
{
    prepared_end_ = slice_end(text_, fed_);
    prepared_ = shown_form(QStringView(text_).sliced(fed_, prepared_end_ - fed_));
}

void TextFeed::put_in_slice()
{
    if (ends_within_paragraph(text_, prepared_end_)) {
        joins_.push_back(view_->document()->characterCount() - 1 + int(prepared_->size()));
        *prepared_ += u'\n';
    }
    append(view_->document(), *prepared_);
    // The caret of the empty view went along with the first slice; back at the start, where a
    // screen reader reads from, the later slices leave it there.
    if (fed_ == 0)
        view_->moveCursor(QTextCursor::Start);
    fed_ = prepared_end_;
    prepared_.reset();
}

QString TextFeed::copied(int from, int to) const
{
    QTextCursor range(view_->document());
    range.setPosition(from);
    range.setPosition(to, QTextCursor::KeepAnchor);
    // One character for each position, as the joins are counted.
    QString text = range.selectedText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    const auto first = std::ranges::lower_bound(joins_, range.selectionStart());
    const auto last = std::ranges::lower_bound(joins_, range.selectionEnd());
    for (auto join = last; join != first;)
        text.remove(*--join - range.selectionStart(), 1);
    return text;
}
