/*
 * Holds scaled pixmaps in an ordered map, looked up by the whole key, so each box size of a page
 * has its own entry. Entries stay as long as the cache does.
 */
#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

#include <map>
#include <optional>
#include <string>
#include <tuple>

// Scaled page images by (episode, image file name, image box).
struct ImageCacheKey {
    QString episode;
    std::string file_name;
    QSize box;

    // QSize has no ordering of its own, so width and height are compared separately.
    friend bool operator<(const ImageCacheKey& a, const ImageCacheKey& b)
    {
        return std::tuple(a.episode, a.file_name, a.box.width(), a.box.height())
             < std::tuple(b.episode, b.file_name, b.box.width(), b.box.height());
    }
};

class ImageCache {
public:
    std::optional<QPixmap> find(const ImageCacheKey& key) const
    {
        auto it = entries_.find(key);
        if (it == entries_.end())
            return std::nullopt;
        return it->second;
    }
    // emplace keeps an existing entry: a second insert under the same key changes nothing.
    void insert(const ImageCacheKey& key, const QPixmap& image) { entries_.emplace(key, image); }
    std::size_t size() const { return entries_.size(); }

private:
    std::map<ImageCacheKey, QPixmap> entries_;
};
