#pragma once

#include "viewer/pictures/image_cache_key.h"
#include "viewer/pictures/picture_budget.h"

#include <QPixmap>
#include <QString>

#include <cstddef>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Least-recently-used display images within a byte budget. An entry, once in, is never replaced;
// one pushed out is simply decoded again when it is next needed. The newest entry always stays,
// even when it alone is over the budget. Used on the GUI thread only: the worker hands its pictures
// over through the event loop, and the cache is filled where they arrive.
class ImageCache {
public:
    static constexpr std::size_t DEFAULT_BUDGET_BYTES = PICTURE_CACHE_BUDGET;

    // Zoomed views' pictures are held within a share of their own, the oldest of them going first.
    explicit ImageCache(std::size_t budget_bytes = DEFAULT_BUDGET_BYTES,
                        std::size_t zoomed_budget_bytes = ZOOMED_PICTURES_BUDGET);

    // Marks the entry as the most recently used.
    std::optional<QPixmap> find(const ImageCacheKey& key);
    // Leaves the order of use alone.
    bool contains(const ImageCacheKey& key) const { return index_.contains(key); }
    // The largest picture of the file at any box or ratio, to stand in while the exact one is made.
    // Leaves the order of use alone.
    std::optional<CachedPicture> largest_of(const QString& episode, const std::string& file_name) const;
    // The file's own size that the entry was made from; empty when not known or not cached.
    QSize page_size(const ImageCacheKey& key) const;
    // Does nothing when the key is present.
    void insert(const ImageCacheKey& key, const QPixmap& image, QSize page_size = {});
    // Lets go of every entry but those of the given files of the episode, at any box.
    void keep_only(const QString& episode, const std::vector<std::string>& file_names);

    std::size_t size() const { return index_.size(); }
    // What the entries hold in all, as the budget counts it.
    std::size_t bytes() const { return bytes_; }
    // What one entry holds: its pixels and what it takes to keep them.
    static std::size_t held_bytes(const ImageCacheKey& key, const QPixmap& image);

private:
    struct Entry {
        ImageCacheKey key;
        QPixmap image;
        std::size_t bytes;
        QSize page_size;
    };

    void evict_over_budget();
    void erase(std::list<Entry>::iterator entry);

    std::size_t budget_;
    std::size_t zoomed_budget_;
    std::size_t bytes_ = 0;
    std::size_t zoomed_bytes_ = 0;
    std::size_t evicted_ = 0;  // since memory was last given back
    std::list<Entry> recency_;  // most recently used first
    std::map<ImageCacheKey, std::list<Entry>::iterator> index_;
};
