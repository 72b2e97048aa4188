#include "app/widgets/comic_viewer_app.h"

#include <algorithm>

void ComicViewerApp::prev_page()
{
    if (pages.empty() || page_index <= 0)
        return;
    --page_index;
    _render_current_page();
}

void ComicViewerApp::next_page()
{
    if (pages.empty() || page_index >= int(pages.size()) - 1)
        return;
    ++page_index;
    _render_current_page();
}

// The keys and mouse buttons beyond the arrows turn pages only on the viewer screen, and never
// under the page overview, whose marked page would be stale.
void ComicViewerApp::_go_to_page(int index)
{
    if (!_viewer_shown() || _page_overview_shown() || pages.empty() || index == page_index)
        return;
    page_index = index;
    _render_current_page();
}

void ComicViewerApp::first_page() { _go_to_page(0); }

void ComicViewerApp::last_page() { _go_to_page(int(pages.size()) - 1); }

void ComicViewerApp::_turn_back() { _go_to_page(std::max(0, page_index - 1)); }

void ComicViewerApp::_turn_forward() { _go_to_page(std::min(int(pages.size()) - 1, page_index + 1)); }
