/*
 * Keeps a sliding window of thumbnails for a list of pages. Showing pages or moving the centre
 * leads to a new wish: rows outside the window are dropped, and the missing ones go to the loader,
 * nearest first. Its results come back through one callback, which stores them unless they are out
 * of date, and each stored or dropped row is announced to the views. A row with no entry in the
 * map reads as waiting.
 */
#include "viewer/pictures/page_overview_model.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// A null pixmap counts zero, so failed and pictureless rows add nothing to the total.
std::int64_t bytes_of(const QPixmap& pixmap) { return std::int64_t(pixmap.width()) * pixmap.height() * 4; }

// Rows in [first, last) from the nearest to `centre` outwards, the later one first at equal distance.
std::vector<int> nearest_first(int centre, int first, int last)
{
    // The centre must lie in [first, last), or rows outside the range would get in. Centre 5 in
    // [3, 8) gives 5, 6, 4, 7, 3.
    std::vector<int> rows;
    for (int distance = 0; int(rows.size()) < last - first; ++distance) {
        if (centre + distance < last)
            rows.push_back(centre + distance);
        if (distance > 0 && centre - distance >= first)
            rows.push_back(centre - distance);
    }
    return rows;
}

}  // namespace

PageOverviewModel::PageOverviewModel(QObject* parent, int workers, ThumbnailMaker make)
    : QAbstractListModel(parent),
      loader_(std::make_unique<ThumbnailLoader>(
          this, [this](std::uint64_t generation, int row, ScaledPageImage result) {
              on_thumbnail(generation, row, std::move(result));
          },
          workers, std::move(make)))
{
}

PageOverviewModel::~PageOverviewModel() = default;

int PageOverviewModel::rows_held() { return int(THUMBNAIL_BUDGET_BYTES / (std::int64_t(THUMBNAIL_SIDE) * THUMBNAIL_SIDE * 4)); }

void PageOverviewModel::show_pages(int count, int current, PictureFile picture_file)
{
    beginResetModel();
    held_.clear();
    held_bytes_ = 0;
    count_ = std::max(0, count);
    current_ = std::clamp(current, 0, std::max(0, count_ - 1));
    picture_file_ = std::move(picture_file);
    endResetModel();
    // Asked for only after the reset has ended, since rows without a picture emit dataChanged at
    // once.
    showing_since_ = wish_about(current_);
}

void PageOverviewModel::clear()
{
    show_pages(0, 0, {});
}

int PageOverviewModel::window_start(int row) const
{
    // Near either end the window stops moving instead of shrinking: if 100 rows were held of 250,
    // row 10 would start it at 0, row 120 at 70 and row 240 at 150.
    return std::clamp(row - rows_held() / 2, 0, std::max(0, count_ - rows_held()));
}

void PageOverviewModel::centre_on(int row)
{
    if (window_start(row) != first_held_)
        wish_about(row);
}

std::uint64_t PageOverviewModel::wish_about(int row)
{
    const int first = first_held_ = window_start(row);
    const int last = std::min(count_, first + rows_held());
    let_go_outside(first, last);
    std::vector<ThumbnailJob> jobs;
    for (int wanted : nearest_first(std::clamp(row, first, std::max(first, last - 1)), first, last)) {
        if (held_.contains(wanted))
            continue;
        if (std::optional<std::filesystem::path> file = picture_file_(wanted))
            jobs.push_back({wanted, std::move(*file)});
        else
            hold(wanted, {State::no_picture, {}});
    }
    return loader_->want(std::move(jobs));
}

void PageOverviewModel::let_go_outside(int first, int last)
{
    // Gathered first, because erasing from the map while iterating over it would invalidate the
    // loop's iterator.
    std::vector<int> outside;
    for (const auto& [row, held] : held_)
        if (row < first || row >= last)
            outside.push_back(row);
    for (int row : outside) {
        held_bytes_ -= bytes_of(held_.at(row).thumbnail);
        held_.erase(row);
        changed(row);
    }
}

void PageOverviewModel::on_thumbnail(std::uint64_t generation, int row, ScaledPageImage result)
{
    // A result from an earlier wish of the same showing is still welcome if its row is in the
    // window now.
    const bool in_window = row >= first_held_ && row < first_held_ + rows_held() && row < count_;
    if (generation < showing_since_ || !in_window || held_.contains(row))
        return;
    if (result.image)
        hold(row, {State::shown, QPixmap::fromImage(std::move(*result.image))});
    else
        hold(row, {State::failed, {}});
}

void PageOverviewModel::hold(int row, Held held)
{
    // Nothing is subtracted for a previous entry, so callers make sure the row is not held yet.
    // The size is read before the move empties the pixmap.
    held_bytes_ += bytes_of(held.thumbnail);
    held_[row] = std::move(held);
    changed(row);
}

void PageOverviewModel::changed(int row)
{
    const QModelIndex at = index(row);
    Q_EMIT dataChanged(at, at);
}

int PageOverviewModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count_; }

QVariant PageOverviewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count_)
        return {};
    const auto held = held_.find(index.row());
    const State state = held == held_.end() ? State::waiting : held->second.state;
    switch (role) {
    case Qt::DisplayRole:
        return QString::number(index.row() + 1);
    case Qt::AccessibleDescriptionRole:
        if (index.row() == current_)
            return QStringLiteral("current page");
        return state == State::failed ? QStringLiteral("cannot be shown") : QVariant();
    case ThumbnailRole:
        return state == State::shown ? QVariant(held->second.thumbnail) : QVariant();
    case StateRole:
        return int(state);
    case CurrentRole:
        return index.row() == current_;
    default:
        return {};
    }
}
