#include "app/widgets/text_feed.h"

#include "app/platform/address_room.h"
#include "app/rules/constants.h"
#include "app/rules/shown_form.h"
#include "app/rules/text_slices.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <new>

namespace {

// A text this long goes in anew rather than stay in a hidden view: a few turns, against up to
// hundreds of megabytes for millions of lines.
constexpr qsizetype RELEASED_LENGTH = 16 * TEXT_SLICE_SIZE;

// More than a slice can take as it goes in: the lines of its paragraph, growing, and its shaping.
constexpr std::size_t SLICE_ROOM = 16 * MIB;

// The toolkit does not survive running out of memory in the middle of a layout; a slice goes in
// only where that much room is left.
bool has_room_for_a_slice() { return address_room_for(SLICE_ROOM); }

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

TextFeed::TextFeed(QPlainTextEdit* view) : QObject(view), view_(view), line_counts_(*view)
{
    // A read-only view has nothing to undo; kept, the removed texts would stay in memory.
    view->document()->setUndoRedoEnabled(false);
    next_step_.setSingleShot(true);
    next_step_.setInterval(0);
    connect(&next_step_, &QTimer::timeout, this, &TextFeed::step);
    view->installEventFilter(this);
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
    start();
}

bool TextFeed::eventFilter(QObject*, QEvent* event)
{
    // The view takes a new width as it handles the event; a later step counts the lines again. A
    // hidden view does so once shown.
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Show) && view_->isVisible())
        next_step_.start();
    if (event->spontaneous() || text_.size() < RELEASED_LENGTH)
        return false;
    if (event->type() == QEvent::Hide)
        release();
    else if (event->type() == QEvent::Show && fed_ == 0)
        start();
    return false;
}

void TextFeed::release()
{
    stopped_short_ = false;
    fed_ = 0;
    prepared_.reset();
    next_step_.stop();
    slices_.clear();
    view_->document()->clear();
}

void TextFeed::start()
{
    release();
    // While a text goes in, each new slice makes the view's last page, which the view lays out to
    // end its scroll bar there: every slice would keep its layout. Meanwhile the scroll bar may go
    // a page past the last line and each slice's lines are counted instead; once all is in, the
    // last page is laid out on a turn of its own.
    view_->setCenterOnScroll(true);
    // Only a first slice of whole paragraphs goes in at once. One that ends inside a paragraph waits
    // for the next turn, when the panel has its final width: laid out at the width of a panel not
    // yet shown, the view would open on a later piece instead of the text's start.
    if (!ends_within_paragraph(text_, slice_end(text_, 0))) {
        prepare_slice();
        put_in_slice();
    }
    if (complete())
        view_->setCenterOnScroll(false);
    else
        next_step_.start();
}

void TextFeed::step()
{
    if (!line_counts_.recount_some()) {
        if (complete() || stopped_short_)
            view_->setCenterOnScroll(false);
        else if (prepared_)
            put_in_slice();
        else
            prepare_slice();
    }
    if (line_counts_.recounting() || view_->centerOnScroll())
        next_step_.start();
}

void TextFeed::prepare_slice()
{
    prepared_end_ = slice_end(text_, fed_);
    prepared_ = shown_form(QStringView(text_).sliced(fed_, prepared_end_ - fed_));
}

void TextFeed::put_in_slice()
{
    if (!has_room_for_a_slice())
        return stop_short();
    const int position = view_->document()->characterCount() - 1;
    if (ends_within_paragraph(text_, prepared_end_))
        *prepared_ += u'\n';
    try {
        append(view_->document(), *prepared_);
    } catch (const std::bad_alloc&) {
        return stop_short();
    }
    slices_.push_back({position, fed_});
    if (fed_ == 0) {
        line_counts_.lay_out_from(position);
        // The caret of the empty view went along with the first slice; back at the start, where a
        // screen reader reads from, the later slices leave it there.
        view_->moveCursor(QTextCursor::Start);
    } else {
        line_counts_.count_from(position);
    }
    fed_ = prepared_end_;
    prepared_.reset();
}

void TextFeed::stop_short()
{
    stopped_short_ = true;
    prepared_.reset();
    if (log_)
        log_(QStringLiteral("[Render] Text shown in part: out of memory after %1 of %2 characters.").arg(fed_).arg(text_.size()));
}

QString TextFeed::copied(int from, int to) const
{
    const qsizetype start = original_position(std::min(from, to));
    return text_.sliced(start, original_position(std::max(from, to)) - start);
}

// The shown form of a slice is worked out again, to find where in it the position falls.
qsizetype TextFeed::original_position(int position) const
{
    const auto after = std::ranges::upper_bound(slices_, position, {}, &SliceStart::position);
    if (after == slices_.begin())
        return 0;
    const SliceStart& slice = *std::prev(after);
    const qsizetype end = after == slices_.end() ? fed_ : after->offset;
    const QStringView original = QStringView(text_).sliced(slice.offset, end - slice.offset);
    return slice.offset + original_offset(original, shown_form(original), position - slice.position);
}
