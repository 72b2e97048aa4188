/*
 * Opens an episode: finds its folder, lists its pages, tells the reader of ignored files, then
 * replaces the viewer's state and draws the first page. The current folder, page list, index and
 * half are assigned only after the last early return. A folder that is missing, cannot be listed
 * or has no pages therefore leaves those of the episode opened before as they were.
 */
#include "app/widgets/comic_viewer_app.h"

#include "app/rules/base_dir.h"
#include "app/widgets/message_box.h"
#include "viewer/rules/episode_scan.h"
#include "viewer/widgets/page_view.h"

#include <exception>
#include <iostream>

namespace fs = std::filesystem;

namespace {

// Names are kept in their native form, which may not be UTF-8, so they are converted before they
// go into a log line or message.
QStringList display_names(const std::vector<std::string>& names)
{
    QStringList shown;
    for (const std::string& name : names)
        shown << display_name(name);
    return shown;
}

// Written like ['1-2.png', '10-2.png'].
QString quoted_list(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted << QLatin1Char('\'') + name + QLatin1Char('\'');
    return QLatin1Char('[') + quoted.join(QStringLiteral(", ")) + QLatin1Char(']');
}

EpisodeListing list_episode(const fs::path& folder_path, const QString& folder_name)
{
    // The Extras listing reports no ignored files, so that list is left empty.
    if (is_extras_episode(folder_name))
        return {list_extras_pages(folder_path), {}};
    return find_images_in_folder(folder_path);
}

}  // namespace

void ComicViewerApp::open_folder(const QString& folder_name)
{
    const fs::path folder_path = folder_in(base, folder_name.toStdString());
    std::error_code ec;
    // With the error code, a lookup that fails gives false instead of throwing, and is reported as
    // a folder not found.
    if (!fs::is_directory(folder_path, ec)) {
        log(QStringLiteral("[Open] Folder not found: %1").arg(display_path(folder_path)));
        show_message_box(this, QMessageBox::Critical, QStringLiteral("Folder not found"),
                         QStringLiteral("Folder '%1' not found in:\n%2").arg(folder_name, display_path(base)));
        return;
    }

    EpisodeListing listing;
    try {
        listing = list_episode(folder_path, folder_name);
    } catch (const std::exception& e) {
        // A folder that cannot be listed opens nothing and shows nothing; the failure is reported
        // on standard error. Caught here rather than left to the application object, because a
        // failure unwinding through the toolkit's own frames leaves some of its event state behind.
        std::cerr << e.what() << std::endl;
        return;
    }

    // Comes before the test for no pages, so a folder holding only 1-2.png gets this warning and
    // then the message that it has no valid pages.
    if (!listing.ignored.empty()) {
        const QStringList ignored = display_names(listing.ignored);
        log(QStringLiteral("[Open] Ignored files in %1: %2").arg(folder_name, quoted_list(ignored)));
        show_message_box(this, QMessageBox::Warning, QStringLiteral("Ignored files"),
                         QStringLiteral("The following files were ignored because their second number is even.\n"
                                        "Each file must start on an odd page (e.g. 1-1.png, 1-3.png):\n\n")
                             + ignored.join(QLatin1Char('\n')));
    }
    if (listing.pages.empty()) {
        log(QStringLiteral("[Open] No PNGs found in %1.").arg(folder_name));
        show_message_box(this, QMessageBox::Information, QStringLiteral("No valid pages"),
                         QStringLiteral("No valid PNG images found in '%1'.").arg(folder_name));
        return;
    }

    current_folder = folder_name;
    // The list is moved out of `listing`, so the count logged below is taken from `pages`.
    pages = std::move(listing.pages);
    page_index = 0;
    // Reset together with the index: a right half kept from the last episode would open this one
    // in the middle of a spread in the one-page view.
    _half = PageHalf::left;
    _page_view->reset_zoom();
    _after_view_change();
    log(QStringLiteral("[Open] Opened %1 with %2 pages.").arg(folder_name, QString::number(pages.size())));
    _lay_out_screen(viewer_frame, menu_frame);
    _hide_left_text();
    _hide_right_text();
    // Drawn last, when the list, index and half all belong to the new episode.
    _render_current_page();
}
