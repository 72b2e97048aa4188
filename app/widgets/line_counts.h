#pragma once

#include <optional>

class QPlainTextEdit;

// Keeps a plain text view's count of lines right for the paragraphs that it has not laid out. The
// view's own layout of a paragraph keeps some fifty bytes a line for as long as the paragraph
// lasts, so it is made only where the paragraph comes into sight; until then the view counts one
// line for it, and one again for every paragraph once its width changes, while the scroll bar
// should count every line from the start. Each paragraph's lines are counted instead, on a layout
// of its own that is let go at once. Lives as long as the view does.
class LineCounts {
public:
    explicit LineCounts(const QPlainTextEdit& view);

    // Counts the lines of the paragraphs from `position` on, just put in.
    void count_from(int position);
    // Has the view lay out the paragraphs from `position` on, which it shows at once: a text's
    // first slice, at its first page. Counted first, they would be laid out twice in a row.
    void lay_out_from(int position);
    // Once the view's width has changed, counts the paragraphs again, about a slice of the text at
    // each call; whether it counted any.
    bool recount_some();
    // Whether paragraphs counted at another width are left.
    bool recounting() const { return next_recounted_.has_value(); }

private:
    void size_changed() const;

    const QPlainTextEdit& view_;
    int width_;                         // the view's width when the lines were last counted
    std::optional<int> next_recounted_; // the next paragraph to count again, by its number
};
