#include "app/widgets/comic_viewer_app.h"

void ComicViewerApp::prev_page()
{
    if (!pages.empty())
        _go_to_place(_place_steps_away(-1));
}

void ComicViewerApp::next_page()
{
    if (!pages.empty())
        _go_to_place(_place_steps_away(1));
}

// The keys and mouse buttons beyond the arrows turn pages only on the viewer screen, and never
// under the page overview, whose marked page would be stale.
bool ComicViewerApp::_turns_allowed() const { return _viewer_shown() && !_page_overview_shown() && !pages.empty(); }

// A page chosen by its number opens at its start, the left half of a spread.
void ComicViewerApp::_go_to_page(int index)
{
    if (_turns_allowed())
        _go_to_place(PagePlace{index, PageHalf::left});
}

void ComicViewerApp::first_page()
{
    if (_turns_allowed())
        _go_to_place(first_place());
}

void ComicViewerApp::last_page()
{
    if (_turns_allowed())
        _go_to_place(last_place(int(pages.size()), _half_view));
}

void ComicViewerApp::_turn_back()
{
    if (_turns_allowed())
        _go_to_place(_place_steps_away(-1));
}

void ComicViewerApp::_turn_forward()
{
    if (_turns_allowed())
        _go_to_place(_place_steps_away(1));
}

void ComicViewerApp::_go_to_place(std::optional<PagePlace> place)
{
    if (!place || *place == _place())
        return;
    page_index = place->index;
    _half = place->half;
    _render_current_page();
}
