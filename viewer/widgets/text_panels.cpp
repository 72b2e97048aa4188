/*
 * Shows and hides the text panels on either side of the page by putting their frames into the
 * content grid or taking them out. The four methods only pick the frame, text view and column;
 * show_panel() and hide_panel() do the work.
 */
#include "app/widgets/comic_viewer_app.h"

#include "app/rules/constants.h"
#include "app/widgets/text_feed.h"
#include "app/widgets/text_view.h"

#include <QFrame>
#include <QGridLayout>
#include <QPlainTextEdit>

#include <functional>

namespace {

constexpr int LEFT_COLUMN = 0;
constexpr int RIGHT_COLUMN = 2;

QGridLayout* grid_of(QFrame* content)
{
    // The cast is unchecked: content must already have its QGridLayout.
    return static_cast<QGridLayout*>(content->layout());
}

void show_panel(QFrame* content, QFrame* panel, QPlainTextEdit* view, int column, const QString& text,
                std::function<void(const QString&)> log)
{
    QGridLayout* grid = grid_of(content);
    // indexOf() is negative for a widget outside the layout, so showing a panel twice does not add
    // it twice.
    if (grid->indexOf(panel) < 0)
        grid->addWidget(panel, 0, column);
    panel->show();
    grid->setColumnStretch(column, 0);
    grid->setColumnMinimumWidth(column, TEXT_PANEL_WIDTH);
    // The log is set before the text is replaced, so it is in place when the new text goes in.
    TextFeed::of(view).report_failures_to(std::move(log));
    replace_text(view, text);
}

void hide_panel(QFrame* content, QFrame* panel, int column)
{
    QGridLayout* grid = grid_of(content);
    grid->removeWidget(panel);
    panel->hide();
    grid->setColumnStretch(column, 0);
    // A column keeps its minimum width without a widget, so it is zeroed to give the room back to
    // the page.
    grid->setColumnMinimumWidth(column, 0);
}

}  // namespace

void ComicViewerApp::_show_left_text(const QString& text)
{
    show_panel(content, left_frame, left_text, LEFT_COLUMN, text, std::bind_front(&ComicViewerApp::log, this));
}

void ComicViewerApp::_hide_left_text()
{
    hide_panel(content, left_frame, LEFT_COLUMN);
}

void ComicViewerApp::_show_right_text(const QString& text)
{
    show_panel(content, right_frame, right_text, RIGHT_COLUMN, text, std::bind_front(&ComicViewerApp::log, this));
}

void ComicViewerApp::_hide_right_text()
{
    hide_panel(content, right_frame, RIGHT_COLUMN);
}
