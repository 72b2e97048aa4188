#include "app/widgets/comic_viewer_app.h"

#include <QKeySequence>
#include <QShortcut>

// The keys that give an overview: of the pages, of a page by its number, of the keys themselves.
// Each looks for itself whether the viewer screen is shown.
void ComicViewerApp::_bind_overview_keys()
{
    const std::pair<QKeySequence, void (ComicViewerApp::*)()> bindings[] = {
        {QKeySequence(Qt::Key_G), &ComicViewerApp::show_go_to_page},
        {QKeySequence(Qt::CTRL | Qt::Key_G), &ComicViewerApp::show_go_to_page},
        {QKeySequence(Qt::Key_T), &ComicViewerApp::toggle_page_overview},
        {QKeySequence(Qt::Key_F1), &ComicViewerApp::show_keys_help},
        {QKeySequence(Qt::Key_Question), &ComicViewerApp::show_keys_help},
    };
    for (const auto& [keys, operation] : bindings) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, operation);
    }
}
