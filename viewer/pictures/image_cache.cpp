#include "viewer/pictures/image_cache.h"

#include "app/platform/free_memory.h"

#include <algorithm>
#include <iterator>

namespace {

// Besides its pixels, an entry holds the pixmap's and its image's own data, the allocator's
// headers and the two copies of its key, in the list and in the index: about half a kilobyte
// measured with short names, rounded up. Tiny pictures are mostly this.
constexpr std::size_t ENTRY_BOOKKEEPING_BYTES = 1024;

// Handing memory back walks the allocator's free lists: worth it for a page picture or so.
constexpr std::size_t GIVEN_BACK_BYTES = 4 * MIB;

}  // namespace

std::size_t ImageCache::held_bytes(const ImageCacheKey& key, const QPixmap& image)
{
    const std::size_t pixels = std::size_t(image.width()) * std::size_t(image.height()) * std::size_t(image.depth()) / 8;
    const std::size_t names = key.file_name.size() + std::size_t(key.episode.size()) * sizeof(QChar);
    return pixels + ENTRY_BOOKKEEPING_BYTES + 2 * names;
}

ImageCache::ImageCache(std::size_t budget_bytes, std::size_t zoomed_budget_bytes)
    : budget_(budget_bytes), zoomed_budget_(zoomed_budget_bytes)
{
}

std::optional<QPixmap> ImageCache::find(const ImageCacheKey& key)
{
    auto it = index_.find(key);
    if (it == index_.end())
        return std::nullopt;
    // Splicing moves the node without invalidating the iterators in the index.
    recency_.splice(recency_.begin(), recency_, it->second);
    return it->second->image;
}

// Keys sort by episode and file first, so all sizes of one file lie side by side from the smallest box on.
std::optional<CachedPicture> ImageCache::largest_of(const QString& episode, const std::string& file_name) const
{
    std::optional<CachedPicture> largest;
    for (auto it = index_.lower_bound(ImageCacheKey(episode, file_name, QSize(0, 0), 0.0));
         it != index_.end() && it->first.episode == episode && it->first.file_name == file_name; ++it) {
        if (it->first.zoomed())
            continue;  // a part of the page only
        const QPixmap& image = it->second->image;
        if (!largest || qint64(image.width()) * image.height() > qint64(largest->image.width()) * largest->image.height())
            largest = CachedPicture{it->first, image, it->second->page_size};
    }
    return largest;
}

QSize ImageCache::page_size(const ImageCacheKey& key) const
{
    const auto it = index_.find(key);
    return it == index_.end() ? QSize() : it->second->page_size;
}

void ImageCache::insert(const ImageCacheKey& key, const QPixmap& image, QSize page_size)
{
    if (index_.contains(key))
        return;
    const std::size_t bytes = held_bytes(key, image);
    recency_.push_front(Entry{key, image, bytes, page_size});
    index_.emplace(key, recency_.begin());
    bytes_ += bytes;
    if (key.zoomed())
        zoomed_bytes_ += bytes;
    evict_over_budget();
}

void ImageCache::keep_only(const QString& episode, const std::vector<std::string>& file_names)
{
    for (auto it = recency_.begin(); it != recency_.end();)
        if (it->key.episode == episode && std::ranges::find(file_names, it->key.file_name) != file_names.end())
            ++it;
        else
            erase(it++);
}

void ImageCache::evict_over_budget()
{
    for (auto it = std::prev(recency_.end()); zoomed_bytes_ > zoomed_budget_ && it != recency_.begin();)
        if (it->key.zoomed())
            erase(it--);
        else
            --it;
    while (bytes_ > budget_ && recency_.size() > 1)
        erase(std::prev(recency_.end()));
    if (evicted_ >= GIVEN_BACK_BYTES) {
        give_back_free_memory();
        evicted_ = 0;
    }
}

void ImageCache::erase(std::list<Entry>::iterator entry)
{
    bytes_ -= entry->bytes;
    evicted_ += entry->bytes;
    if (entry->key.zoomed())
        zoomed_bytes_ -= entry->bytes;
    index_.erase(entry->key);
    recency_.erase(entry);
}
