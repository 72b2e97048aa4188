#include "app/comic_viewer_app.h"

// Placeholder until page rendering lands.

void ComicViewerApp::_on_canvas_resize() { _render_current_page(); }

void ComicViewerApp::_render_current_page() {}

std::optional<QPixmap> ComicViewerApp::_load_photoimage(const std::filesystem::path&, const std::string&, QSize)
{
    return std::nullopt;
}
