/*
 * Gives the viewer's methods minimal bodies: the frame is empty and hidden, opening a folder only
 * writes a log line, and turning pages or showing and hiding texts does nothing.
 */
#include "app/comic_viewer_app.h"

#include <QFrame>

// Placeholder until the viewer screen lands: keeps the menu working.

void ComicViewerApp::_build_viewer_frame()
{
    viewer_frame = new QFrame(centralWidget());
    viewer_frame->setObjectName(QStringLiteral("viewer_frame"));
    viewer_frame->hide();
}

void ComicViewerApp::open_folder(const QString& folder_name)
{
    log(QStringLiteral("[Open] Opening %1 is not available yet.").arg(folder_name));
}

void ComicViewerApp::prev_page() {}
void ComicViewerApp::next_page() {}
void ComicViewerApp::_show_left_text(const QString&) {}
void ComicViewerApp::_hide_left_text() {}
void ComicViewerApp::_show_right_text(const QString&) {}
void ComicViewerApp::_hide_right_text() {}
