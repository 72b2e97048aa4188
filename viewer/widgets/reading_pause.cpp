#include "app/widgets/comic_viewer_app.h"

#include "app/rules/base_dir.h"
#include "viewer/pictures/image_cache.h"
#include "viewer/pictures/picture_pipeline.h"
#include "viewer/rules/resolve_page.h"
#include "viewer/rules/viewer_constants.h"

// The reader has stopped: the cache keeps the pictures of the page shown and of the pages ahead,
// the decoded page kept for a resize goes, and the memory freed goes back to the system. Turning
// on from here costs nothing more than before; going back further, or a resize, reads again.
void ComicViewerApp::_on_reading_pause()
{
    std::vector<std::string> needed;
    const auto keep_page = [&](const std::filesystem::path& folder_path, int index) {
        if (index < 0 || index >= int(pages.size()))
            return;
        if (std::optional<std::string> name = _resolve_page_at(folder_path, index).image_name)
            needed.push_back(std::move(*name));
    };
    if (current_folder && !pages.empty()) {
        const std::filesystem::path folder_path = folder_in(base, current_folder->toStdString());
        keep_page(folder_path, page_index);
        for (const int step : PAGES_AHEAD)
            keep_page(folder_path, page_index + step);
    }
    _image_cache->keep_only(current_folder.value_or(QString()), needed);
    picture_pipeline->let_go_of_decoded();
}
