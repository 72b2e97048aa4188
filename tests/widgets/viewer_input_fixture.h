/*
 * Sets up a window with a four-page episode on disk and sends it keys, wheel turns and mouse
 * clicks as a user would. The constructor writes the files, then shows and activates the window,
 * but opens nothing; a test calls open_at() when it needs a page.
 */
#pragma once

#include "tests/support/viewer_test_support.h"

#include <QApplication>
#include <QFrame>
#include <QGraphicsView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <functional>

inline const QString kOrvel1 = QStringLiteral("Orvel 1");

// The keys and the mouse on a shown, active window with a four-page episode open.
class ViewerInput : public ViewerWindowTest {
protected:
    ViewerInput()
    {
        // Four pictures make page indexes 0 to 3.
        for (const char* name : {"1-1.png", "1-3.png", "1-5.png", "1-7.png"})
            write_png(episode("Orvel 1") / name, {40, 30});
        QString long_text;
        // 400 lines are far more than the 600 pixel high window can show, so the panel has
        // something to scroll.
        for (int line = 0; line < 400; ++line)
            long_text += QStringLiteral("A line of the companion text, number %1.\n").arg(line);
        write_file(episode("Orvel 1") / "1-1.txt", long_text.toUtf8());
        app().resize(1000, 600);
        app().show();
        activate(&app());
    }
    static void activate(QWidget* window)
    {
        // The offscreen platform does not move activation by itself.
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    // Turns forward one page at a time, so the index must lie between 0 and 3; a wrong page ends
    // the helper with a failure.
    void open_at(int index)
    {
        app().open_folder(kOrvel1);
        for (int step = 0; step < index; ++step)
            app().next_page();
        ASSERT_EQ(app().page_index, index);
    }
    void key(Qt::Key key)
    {
        // Keys go to the focused widget, as they would from a keyboard, unless the focus is in
        // another window or nowhere; then the main window gets them.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == &app() ? focus : &app(), key);
    }
    void wheel(QWidget* over, int angle)
    {
        const QPointF at(over->width() / 2.0, over->height() / 2.0);
        // An angle of 120 is one notch; negative turns towards the reader.
        QWheelEvent event(at, over->mapToGlobal(at), QPoint(0, angle / 8), QPoint(0, angle), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &event);
    }
    void side_button(QWidget* on, Qt::MouseButton button) { QTest::mouseClick(on, button, {}, QPoint(5, 5)); }
};
