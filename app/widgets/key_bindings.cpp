#include "app/widgets/comic_viewer_app.h"

#include <QFrame>
#include <QKeySequence>
#include <QShortcut>

// Window shortcuts: they act wherever the focus lies in the main window, and never in the log
// window. The viewer's own keys look for themselves whether the viewer screen is shown.
void ComicViewerApp::_bind_keys()
{
    const std::pair<Qt::Key, void (ComicViewerApp::*)()> bindings[] = {
        {Qt::Key_Escape, &ComicViewerApp::_on_escape},
        {Qt::Key_Left, &ComicViewerApp::prev_page},
        {Qt::Key_Right, &ComicViewerApp::next_page},
        {Qt::Key_F11, &ComicViewerApp::toggle_fullscreen},
        {Qt::Key_Home, &ComicViewerApp::first_page},
        {Qt::Key_End, &ComicViewerApp::last_page},
        {Qt::Key_PageUp, &ComicViewerApp::_turn_back},
        {Qt::Key_PageDown, &ComicViewerApp::_turn_forward},
    };
    for (const auto& [key, operation] : bindings) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, operation);
    }
    _bind_overview_keys();
}

void ComicViewerApp::toggle_fullscreen()
{
    setWindowState(windowState() ^ Qt::WindowFullScreen);
}

// In the viewer, Escape goes back to the menu as ever; on the menu it is the way out of fullscreen.
void ComicViewerApp::_on_escape()
{
    if (isFullScreen() && !_viewer_shown() && !menu_frame->isHidden())
        toggle_fullscreen();
    else
        show_menu();
}

bool ComicViewerApp::_viewer_shown() const
{
    return !viewer_frame->isHidden();
}
