#include "app/widgets/text_feed.h"

#include "app/rules/break_hints.h"
#include "app/rules/text_slices.h"
#include "app/rules/visible_controls.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Line ends stay where they are, so a slice of whole paragraphs gets the hints and stand-ins
// that the whole text would get there.
QString shown_form(QStringView slice)
{
    return with_break_hints(with_visible_controls(slice.toString()));
}

// Inside an edit block the cursor does not work out where it stands on screen afterwards, which
// would take a second layout of the paragraph it ends in.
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
    next_slice_.setSingleShot(true);
    next_slice_.setInterval(0);
    connect(&next_slice_, &QTimer::timeout, this, &TextFeed::feed_slice);
}

TextFeed& TextFeed::of(QPlainTextEdit* view)
{
    for (QObject* child : view->children()) {
        if (auto* feed = dynamic_cast<TextFeed*>(child))
            return *feed;
    }
    return *new TextFeed(view);
}

void TextFeed::show(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    fed_ = 0;
    next_slice_.stop();
    view_->document()->clear();
    // A longer first paragraph waits for the next turn, when a panel being shown has its final
    // width: laid out at once, it would be laid out again at every resize on the way there.
    if (slice_end(text_, 0) <= TEXT_SLICE_SIZE)
        feed_slice();
    else
        next_slice_.start();
}

void TextFeed::feed_slice()
{
    if (complete())
        return;
    const qsizetype end = slice_end(text_, fed_);
    append(view_->document(), shown_form(QStringView(text_).sliced(fed_, end - fed_)));
    // The caret of the empty view went along with the first slice; back at the start, where a
    // screen reader reads from, the later slices leave it there.
    if (fed_ == 0)
        view_->moveCursor(QTextCursor::Start);
    fed_ = end;
    if (!complete())
        next_slice_.start();
}
