#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>
#include <vector>

class QPlainTextEdit;

// Puts a text into a read-only plain text view a slice at a time (text_slices.h), in the form the
// view shows it (visible control characters, break hints). Each turn of the event loop does one
// step: it works out the next slice's shown form, or puts that slice in, where it is laid out. No
// turn takes more than a slice, however long the text or its paragraphs, and between the steps the
// window answers whatever came meanwhile. A first slice of whole paragraphs goes in at once; the
// rest follow at the end, where they move neither the view nor a selection. A paragraph longer
// than a slice is held as pieces, each a paragraph of the view's own, joined again when copied. A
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
    // The view's text between two of its positions, with the pieces of long paragraphs joined.
    QString copied(int from, int to) const;

private:
    void step();
    void prepare_slice();
    void put_in_slice();

    QPlainTextEdit* view_;
    QString text_;
    qsizetype fed_ = 0;                // how much of text_ the view holds
    std::optional<QString> prepared_;  // the next slice, in the form shown
    qsizetype prepared_end_ = 0;       // where in text_ that slice ends
    std::vector<int> joins_;           // the view's paragraph ends between pieces, in order
    QTimer next_step_;
};
