#pragma once

#include "app/platform/regular_file.h"

#include <QString>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Companion texts as last read, so that a drawing reads a text from disk only when the file has
// changed: every drawing, a resize included, would otherwise read and decode it again. Used on the
// GUI thread only, by the render and when it chooses the boxes of the pages prepared ahead.
class TextMemo {
public:
    // What load_text_file gives for the file, read again only when its identity has changed.
    std::optional<QString> load(const std::filesystem::path& folder_path, const std::string& txtname);

private:
    struct Entry {
        std::filesystem::path path;
        FileIdentity identity;
        QString text;
    };

    // Both texts of the page shown and of the three prepared ahead, so that turning reads nothing.
    static constexpr std::size_t CAPACITY = 8;

    void remember(Entry entry);

    std::vector<Entry> entries_;  // most recently used first
};
