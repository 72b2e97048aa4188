/*
 * Turns a folder's entry names into the pages of an episode, in showing order. For a numbered
 * episode, PNG names that match IMAGE_PATTERN become spreads when the page number is odd and are
 * set aside as ignored when it is even. PNG names that do not match follow after the spreads. For
 * Extras, an image and a text with the same base name make one page.
 */
#include "viewer/rules/episode_scan.h"

#include "app/platform/native_names.h"
#include "app/rules/constants.h"
#include "viewer/rules/decimal_text.h"
#include "viewer/rules/name_keys.h"

#include <algorithm>
#include <set>
#include <utility>

namespace fs = std::filesystem;

namespace {

struct Spread {
    std::string name;
    SpreadNumbers numbers;
};

std::vector<std::string> sorted_by_lower_name(std::vector<std::string> names)
{
    return sorted_by(std::move(names), lower_name);
}

bool spread_less(const Spread& a, const Spread& b)
{
    // The chapter decides and the page only breaks ties, so 1-9 comes before 2-1.
    if (a.numbers.chapter != b.numbers.chapter)
        return decimal_less(a.numbers.chapter, b.numbers.chapter);
    return decimal_less(a.numbers.page, b.numbers.page);
}

}  // namespace

EpisodeListing find_images_in_folder(const fs::path& folder_path)
{
    // Dropping the other names before the stable sort leaves the order among the rest unchanged.
    std::vector<std::string> png_names = list_entry_names(folder_path);
    std::erase_if(png_names, [](const std::string& name) { return !has_extension(name, PNG_EXTENSION); });

    EpisodeListing listing;
    std::vector<Spread> spreads;
    std::vector<std::string> fallbacks;
    for (std::string& name : sorted_by_lower_name(std::move(png_names))) {
        std::optional<SpreadNumbers> numbers = IMAGE_PATTERN.match(name);
        if (!numbers)
            fallbacks.push_back(std::move(name));
        else if (decimal_is_odd(numbers->page))
            spreads.push_back({std::move(name), std::move(*numbers)});
        else
            listing.ignored.push_back(std::move(name));
    }

    // 1-1.png and 01-1.png have equal numbers; the stable sort leaves such names in the lower-case
    // order of the loop above.
    std::stable_sort(spreads.begin(), spreads.end(), spread_less);
    for (Spread& spread : spreads)
        listing.pages.push_back(std::move(spread.name));
    for (std::string& name : sorted_by_code_point(std::move(fallbacks)))
        listing.pages.push_back(std::move(name));
    return listing;
}

std::vector<std::string> list_extras_pages(const fs::path& folder_path)
{
    // The set merges 5.png and 5.txt into the single entry 5.
    std::set<std::string> base_names;
    for (const std::string& name : list_entry_names(folder_path)) {
        if (has_extension(name, PNG_EXTENSION) || has_extension(name, TXT_EXTENSION))
            base_names.insert(base_name(name));
    }
    return sorted_by_lower_name({base_names.begin(), base_names.end()});
}

bool is_extras_episode(const QString& episode)
{
    return episode == QLatin1String(EXTRAS_FOLDER.data(), static_cast<qsizetype>(EXTRAS_FOLDER.size()));
}
