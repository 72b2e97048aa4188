/*
 * Turns a page entry into the image name and the companion texts shown with it. An Extras entry is
 * a base name to which both extensions are added, while a numbered entry is already the image's
 * file name, from which the text names are derived.
 */
#include "viewer/rules/resolve_page.h"

#include "viewer/rules/episode_scan.h"

#include "app/platform/native_names.h"
#include "app/platform/regular_file.h"
#include "viewer/rules/companion_text.h"
#include "viewer/rules/decimal_text.h"
#include "viewer/rules/name_keys.h"

namespace fs = std::filesystem;

namespace {

std::string with_extension(std::string stem, std::string_view extension)
{
    return stem.append(extension);
}

ResolvedPage resolve_extras_entry(const fs::path& folder_path, const std::string& entry, const TextLoader& load_text)
{
    ResolvedPage page;
    page.left_text = load_text(folder_path, with_extension(entry, TXT_EXTENSION));
    // The image is optional here: without a regular file of that name the page has no image name.
    if (const std::string image = with_extension(entry, PNG_EXTENSION); is_regular_file_at(path_in(folder_path, image)))
        page.image_name = image;
    return page;
}

ResolvedPage resolve_numbered_entry(const fs::path& folder_path, const std::string& entry, const TextLoader& load_text)
{
    ResolvedPage page;
    // Taken as it stands, without a look at the disk.
    page.image_name = entry;
    if (const std::optional<SpreadNumbers> numbers = IMAGE_PATTERN.match(entry)) {
        const std::string prefix = numbers->chapter + '-';
        // 1-9.png takes 1-9.txt on the left and 1-10.txt on the right. The names are built from
        // the parsed numbers, so 01-09.png looks for the same two.
        page.left_text = load_text(folder_path, with_extension(prefix + numbers->page, TXT_EXTENSION));
        page.right_text =
            load_text(folder_path, with_extension(prefix + decimal_successor(numbers->page), TXT_EXTENSION));
    } else {
        // Without a page number to count on from, there is only a left text: cover.png takes
        // cover.txt.
        page.left_text = load_text(folder_path, with_extension(base_name(entry), TXT_EXTENSION));
    }
    return page;
}

}  // namespace

bool is_spread_entry(const QString& episode, const std::string& page_entry)
{
    // An Extras base name can itself match the pattern, so the episode has to be tested as well.
    return !is_extras_episode(episode) && IMAGE_PATTERN.match(page_entry).has_value();
}

ResolvedPage resolve_page(const fs::path& folder_path, const QString& episode, const std::string& page_entry,
                          const TextLoader& load_text)
{
    if (is_extras_episode(episode))
        return resolve_extras_entry(folder_path, page_entry, load_text);
    return resolve_numbered_entry(folder_path, page_entry, load_text);
}
