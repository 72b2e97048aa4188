/*
 * Turns one page back or forward and redraws; at either end, or without pages, nothing happens.
 */
#include "app/widgets/comic_viewer_app.h"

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
