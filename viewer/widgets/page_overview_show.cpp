#include "app/widgets/comic_viewer_app.h"

#include "app/platform/native_names.h"
#include "app/rules/base_dir.h"
#include "viewer/rules/resolve_page.h"
#include "viewer/widgets/page_overview.h"

#include <QFrame>


namespace fs = std::filesystem;

namespace {

// The picture files of an episode's page entries, found as each is asked for: the overview of a
// long episode opens without looking at every entry first. Companion texts are not read.
PageOverviewModel::PictureFile picture_files(fs::path folder_path, QString episode, std::vector<std::string> pages)
{
    return [folder_path = std::move(folder_path), episode = std::move(episode),
            pages = std::move(pages)](int index) -> std::optional<fs::path> {
        const ResolvedPage page = resolve_page(folder_path, episode, pages[std::size_t(index)],
                                               [](const fs::path&, const std::string&) { return std::nullopt; });
        if (!page.image_name)
            return std::nullopt;
        return path_in(folder_path, *page.image_name);
    };
}

}  // namespace

bool ComicViewerApp::_page_overview_shown() const { return _page_overview && _page_overview->isVisible(); }

void ComicViewerApp::toggle_page_overview()
{
    if (!_viewer_shown() || pages.empty())
        return;
    if (!_page_overview)
        _page_overview = new PageOverview(viewer_frame, [this](int index) { _go_to_page(index); });
    if (_page_overview->isVisible()) {
        _page_overview->close_overview();
        return;
    }
    _page_overview->show_pages(int(pages.size()), page_index,
                               picture_files(folder_in(base, current_folder->toStdString()), *current_folder, pages));
}
