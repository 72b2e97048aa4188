#pragma once

#include <QFont>

class QPlainTextEdit;
class QScrollBar;
class QWidget;

// A read-only, word-wrapped plain text view without an insertion cursor that takes the focus on a
// click, each paragraph laid out and aligned in its own direction.
QPlainTextEdit* make_read_only_text_view(QWidget* parent, const QFont& font);

// A separate vertical scroll bar that drives the view and follows it, both ways.
QScrollBar* make_linked_scroll_bar(QWidget* parent, QPlainTextEdit* view);

// Replaces the whole text, with invisible break hints in runs far too long for a line and a
// visible stand-in for each control character, so that they lay out fast. A long text goes in a
// slice at a time over the next turns of the event loop (TextFeed); showing the text that the view
// already shows does nothing.
void replace_text(QPlainTextEdit* view, const QString& text);

// Appends text at the end and scrolls so that the end is visible.
void append_and_scroll_to_end(QPlainTextEdit* view, const QString& text);
