/*
 * Keeps recently read texts in a short list, matched by path and file identity, with the most
 * recently used in front.
 */
#include "viewer/rules/text_memo.h"

#include "app/platform/native_names.h"
#include "viewer/rules/companion_text.h"

#include <algorithm>

namespace fs = std::filesystem;

std::optional<QString> TextMemo::load(const fs::path& folder_path, const std::string& txtname)
{
    const fs::path path = path_in(folder_path, txtname);
    const std::optional<FileIdentity> identity = regular_file_identity(path);
    if (!identity)
        return std::nullopt;
    const auto known = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return entry.path == path && entry.identity == *identity;
    });
    if (known != entries_.end()) {
        std::rotate(entries_.begin(), known, known + 1);
        return entries_.front().text;
    }
    CompanionTextRead read = read_companion_text(path);
    // The text is stored under the identity that came with this read, not the one checked earlier.
    // The entry gets a copy, so the text can still be moved out below.
    if (read.identity)
        remember({path, *read.identity, *read.text});
    return std::move(read.text);
}

void TextMemo::remember(Entry entry)
{
    // A changed file replaces its old entry instead of taking a second place.
    std::erase_if(entries_, [&](const Entry& known) { return known.path == entry.path; });
    entries_.insert(entries_.begin(), std::move(entry));
    if (entries_.size() > CAPACITY)
        entries_.pop_back();
}
