#include "app/widgets/comic_viewer_app.h"

#include "viewer/rules/resolve_page.h"

// Each spread then shows its comic pages one at a time, from the left one of the page shown;
// other pages stay whole.
void ComicViewerApp::toggle_half_view()
{
    if (!_turns_allowed())
        return;
    _half_view = !_half_view;
    _half = PageHalf::left;
    _render_current_page();
}

bool ComicViewerApp::_is_spread(int index) const
{
    return current_folder && index >= 0 && index < int(pages.size())
        && is_spread_entry(*current_folder, pages[std::size_t(index)]);
}

PagePart ComicViewerApp::_part_at(PagePlace place) const
{
    if (!_half_view || !_is_spread(place.index))
        return PagePart::whole;
    return place.half == PageHalf::left ? PagePart::left_half : PagePart::right_half;
}

std::optional<PagePlace> ComicViewerApp::_place_steps_away(int steps) const
{
    return place_steps_away(_place(), steps, int(pages.size()), _half_view, [this](int index) { return _is_spread(index); });
}
