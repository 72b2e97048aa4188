#pragma once

#include "viewer/pictures/thumbnail_loader.h"

#include <QAbstractListModel>
#include <QPixmap>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

// The thumbnails of every page entry of an episode may cost this much at most, in all.
inline constexpr std::int64_t THUMBNAIL_BUDGET_BYTES = 32 * 1024 * 1024;

// One row per page entry, named by its page number, for a list view of thumbnails. It holds the
// thumbnails of a window of rows around the one the reader looks at (as many as the budget holds
// at their largest), made by its loader nearest first; the rows outside hold nothing, so an
// episode of any length costs the same. GUI thread only.
class PageOverviewModel : public QAbstractListModel {
public:
    // What a row shows besides its number.
    enum Role { ThumbnailRole = Qt::UserRole, StateRole, CurrentRole };
    enum class State { waiting, shown, failed, no_picture };
    // The picture file of a page entry, or none for a page of text alone.
    using PictureFile = std::function<std::optional<std::filesystem::path>(int index)>;

    explicit PageOverviewModel(QObject* parent = nullptr, int workers = ThumbnailLoader::default_workers(),
                               ThumbnailMaker make = {});
    ~PageOverviewModel() override;

    // Shows `count` page entries, `current` marked, and begins making thumbnails about it.
    void show_pages(int count, int current, PictureFile picture_file);
    // Stops making thumbnails and lets every one go.
    void clear();
    // The row the reader looks at: the window of rows held moves to have it in its middle.
    void centre_on(int row);

    int current() const { return current_; }
    std::int64_t held_bytes() const { return held_bytes_; }
    bool loading() const { return !loader_->idle(); }
    static int rows_held();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    struct Held {
        State state = State::waiting;
        QPixmap thumbnail;
    };

    int window_start(int row) const;
    // Moves the window of rows held about `row` and asks for what it lacks; gives the wish's generation.
    std::uint64_t wish_about(int row);
    void on_thumbnail(std::uint64_t generation, int row, ScaledPageImage result);
    void hold(int row, Held held);
    void let_go_outside(int first, int last);
    void changed(int row);

    int count_ = 0;
    int current_ = 0;
    int first_held_ = 0;  // the window of rows held: [first_held_, first_held_ + rows_held())
    PictureFile picture_file_;
    std::unordered_map<int, Held> held_;
    std::int64_t held_bytes_ = 0;
    std::uint64_t showing_since_ = 0;  // the first generation of this showing; older ones are stale
    std::unique_ptr<ThumbnailLoader> loader_;  // last: its deliveries reach the fields above
};
