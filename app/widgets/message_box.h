#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// Shows a modal box with one OK button and waits until it is closed. A text too tall for the
// screen goes into a scrolling view inside the box (object name "message_text"), so that the
// box and its button stay on the screen; the box's own text stays the given one.
void show_message_box(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text);
