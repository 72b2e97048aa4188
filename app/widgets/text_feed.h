#pragma once

#include "app/widgets/line_counts.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

class QPlainTextEdit;

// Puts a text into a read-only plain text view a slice at a time (text_slices.h), in the form the
// view shows it (visible control characters, break hints). Each turn of the event loop does one
// step: it works out the next slice's shown form, or puts that slice in and counts its lines (laid
// out only once in sight: line_counts.h), or, once the view's width has changed, counts the lines
// of a slice's worth of paragraphs again. No turn takes more than a slice, however long the text
// or its paragraphs, and between the steps the window answers whatever came meanwhile. A first
// slice of whole paragraphs goes in at once; the rest follow at the end, where they move neither
// the view nor a selection. A paragraph longer than a slice is held as pieces, each a paragraph of
// the view's own. Copying gives the text as given, whatever the view shows in its place. A long
// text's paragraphs cost memory, so a view that is hidden lets them go and takes them back once
// shown again. Where memory runs out, the view keeps the slices it holds and the feed says so. A
// child of its view: it lives as long as the view does.
class TextFeed : public QObject {
public:
    explicit TextFeed(QPlainTextEdit* view);

    // The view's feed, made on first use; the view's text is changed through it alone.
    static TextFeed& of(QPlainTextEdit* view);
    // The view's feed, if it has one.
    static TextFeed* find(const QPlainTextEdit* view);

    // Starts showing `text` in place of what the view holds; a text already shown or on its way
    // is left as it is, so that showing the same text again costs nothing.
    void show(const QString& text);
    // Whether the view holds all of the text last given to show().
    bool complete() const { return fed_ == text_.size(); }
    // Where to say that memory ran out and the view holds only the start of the text.
    void report_failures_to(std::function<void(const QString&)> log) { log_ = std::move(log); }
    // The text as given to show() between two positions of the view: the pieces of long
    // paragraphs joined, without break hints, with the control characters and all the marks.
    QString copied(int from, int to) const;

private:
protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start();
    void release();
    void step();
    void prepare_slice();
    void put_in_slice();
    void stop_short();
    qsizetype original_position(int position) const;

    QPlainTextEdit* view_;
    QString text_;
    qsizetype fed_ = 0;                // how much of text_ the view holds
    std::optional<QString> prepared_;  // the next slice, in the form shown
    qsizetype prepared_end_ = 0;       // where in text_ that slice ends
    // Where each slice put in begins, in the view and in text_, in order.
    struct SliceStart {
        int position;
        qsizetype offset;
    };
    std::vector<SliceStart> slices_;
    bool stopped_short_ = false;       // memory ran out: no more slices until shown anew
    std::function<void(const QString&)> log_;
    LineCounts line_counts_;
    QTimer next_step_;
};
