#pragma once

#include "viewer/pictures/page_overview_model.h"

#include <QWidget>

#include <functional>

class QListView;

// A grid of thumbnails of every page entry of the episode over the whole of its parent, the
// viewer screen. It keeps the keys while shown: arrows move the selection, Enter or a click opens
// the selected page and closes it, T or Escape closes it with nothing changed.
class PageOverview : public QWidget {
public:
    using OpenPage = std::function<void(int index)>;

    PageOverview(QWidget* parent, OpenPage open_page, int workers = ThumbnailLoader::default_workers(),
                 ThumbnailMaker make = {});

    void show_pages(int count, int current, PageOverviewModel::PictureFile picture_file);
    void close_overview();

    QListView* list() const { return list_; }
    PageOverviewModel* model() const { return model_; }

private:
    bool on_key(QEvent* event);
    void choose(const QModelIndex& index);
    void follow_scrolling();

    OpenPage open_page_;
    PageOverviewModel* model_;
    QListView* list_;
};
