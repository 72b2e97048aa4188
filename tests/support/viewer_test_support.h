#pragma once

#include "app/widgets/comic_viewer_app.h"
#include "tests/support/test_support.h"

#include <QColor>
#include <QMessageBox>
#include <QSize>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// A one-colour PNG of the given size.
void write_png(const std::filesystem::path& path, QSize size, QColor colour = QColor(200, 40, 40));

// A modal message box as the reader saw it, with the number of log lines written before it came
// up and the open episode at that moment.
struct SeenMessageBox {
    QMessageBox::Icon icon;
    QString title;
    QString text;
    qsizetype log_lines_before;
    std::optional<QString> episode_then;
};

// Runs the action; every modal message box it opens is noted and closed.
std::vector<SeenMessageBox> run_closing_message_boxes(const ComicViewerApp& app, const std::function<void()>& action);

// Lets the event loop run for the given time.
void run_events_for(int ms);

// A main window over a base directory that already holds every episode folder, so that no
// "Folders created" box interferes.
class ViewerWindowTest : public ::testing::Test {
protected:
    ViewerWindowTest();

    std::filesystem::path episode(const char* name) const { return dir_.path() / name; }
    ComicViewerApp& app() { return *app_; }
    // Log lines written since the window was made, without the start-up line.
    QStringList new_log_lines() const;
    // Whether the screen is laid out in the main window (the one the reader sees).
    bool laid_out(const QWidget* screen) const;
    // Sets the episode state as an opening would, without listing a folder.
    void set_episode(const QString& name, std::vector<std::string> pages, int index = 0);
    // Lets the event loop run until every picture asked for is prepared and handed over.
    void wait_for_pictures();
    // A new main window over the same base directory whose pictures come from `loader`.
    void use_picture_loader(PictureLoader loader);

    TempDir dir_;
    std::unique_ptr<ComicViewerApp> app_;
    qsizetype start_lines_ = 0;
};
