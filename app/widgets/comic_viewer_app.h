#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "viewer/pictures/image_cache_key.h"
#include "viewer/pictures/picture_job.h"
#include "viewer/rules/wheel_steps.h"

class QFrame;
class QGraphicsView;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTimer;
class QVBoxLayout;
class QGridLayout;
class ImageCache;
class IntroPlayer;
class LogEcho;
class PageProgress;
class PicturePipeline;
class TextMemo;
struct PictureLoader;
struct ResolvedPage;
struct ScaledPageImage;

// The main window. Its member functions live with the subsystem that owns them:
// start-up, menu and log in app/, the viewer screen and rendering in viewer/. What the picture
// thread needs is held by pointer, so that this header, which every widget source reads, brings
// no thread or lock with it.
class ComicViewerApp : public QMainWindow {
public:
    ComicViewerApp();
    // For tests and embedding: start on a given base directory instead of the program's own, and
    // make page pictures with the given loader instead of the decoder.
    explicit ComicViewerApp(std::filesystem::path base_dir);
    ComicViewerApp(std::filesystem::path base_dir, PictureLoader picture_loader);
    ~ComicViewerApp() override;

    void log(const QString& msg);
    void show_log_window();

    void _start_intro(const std::filesystem::path& intro_dir);
    void _on_intro_finished();
    void _after_intro();

    void _build_menu_frame();

    void show_menu();

    void _build_viewer_frame();
    void open_folder(const QString& folder_name);
    void prev_page();
    void next_page();
    // On the viewer screen only; elsewhere they do nothing.
    void first_page();
    void last_page();
    void toggle_fullscreen();

    void _on_canvas_resize();

    void _show_left_text(const QString& text);
    void _hide_left_text();
    void _show_right_text(const QString& text);
    void _hide_right_text();

    void _render_current_page();
    std::optional<QPixmap> _load_photoimage(const std::filesystem::path& folder_path, const std::string& fname,
                                            QSize maxsize);

private:
    // First among the fields, so that the log's echo goes after everything that may still log as
    // the window comes down.
    std::unique_ptr<LogEcho> _stdout_echo;  // the log's copy on standard output, written off the GUI thread

public:
    // Fields by the subsystem whose files use them; those here are public for the tests. Both the
    // shell's and the viewer's:
    std::filesystem::path base;
    QFrame* menu_frame = nullptr;
    QFrame* viewer_frame = nullptr;

    // The shell's (app/widgets/):
    QStringList log_messages;
    QPointer<QWidget> log_window;
    QPointer<QPlainTextEdit> log_text_widget;
    std::unique_ptr<IntroPlayer> intro_player;

    // The viewer's (viewer/widgets/); the shell only makes the pipeline:
    std::unique_ptr<ImageCache> _image_cache;
    std::unique_ptr<PicturePipeline> _picture_pipeline;
    std::optional<QString> current_folder;
    std::vector<std::string> pages;  // file names as the file system gave them
    int page_index = 0;
    QPushButton* back_btn = nullptr;
    QLabel* page_label = nullptr;
    QPushButton* prev_btn = nullptr;
    QPushButton* next_btn = nullptr;
    QFrame* content = nullptr;
    QFrame* left_frame = nullptr;
    QPlainTextEdit* left_text = nullptr;
    QScrollBar* left_scroll = nullptr;
    QGraphicsView* canvas = nullptr;
    QFrame* right_frame = nullptr;
    QPlainTextEdit* right_text = nullptr;
    QScrollBar* right_scroll = nullptr;

private:
    // The shell's own, defined in app/widgets/; the viewer also lays out its screen and asks which is shown.
    void on_close();
    void _bind_keys();
    void _on_escape();
    bool _viewer_shown() const;
    void _show_folders_created_box();
    // Lays one screen out to fill the window; the other is taken out first.
    void _lay_out_screen(QFrame* shown, QFrame* hidden);

    std::vector<std::string> _folders_created;
    QVBoxLayout* _screens = nullptr;

    // The viewer's own, defined in viewer/widgets/; the shell only stops the busy bar and the put-off
    // render and hands on the pictures the pipeline finished.
    void _go_to_page(int index);
    void _turn_back();
    void _turn_forward();
    void _bind_viewer_input();
    bool _on_canvas_mouse(QEvent* event);
    bool _on_side_button(QObject* watched, QEvent* event);
    void _on_picture_ready(const PictureJob& job, ScaledPageImage result, bool shown);
    void _on_reading_pause();
    void _draw_page_picture(const CachedPicture& picture);
    std::optional<CachedPicture> _stand_in_for(const ImageCacheKey& key) const;
    bool _draw_stand_in(const ImageCacheKey& key, QSize box);
    void _clear_page_pictures();
    std::vector<PictureJob> _pictures_ahead(const std::filesystem::path& folder_path, QSize area);
    ResolvedPage _resolve_page_at(const std::filesystem::path& folder_path, int index);
    PictureJob _picture_job(const std::filesystem::path& folder_path, const std::string& fname, QSize box) const;

    std::unique_ptr<TextMemo> _text_memo;
    // The picture that the renders since the last full drawing wait for, and how many they are:
    // each of them reports a failure.
    struct AwaitedPicture {
        PictureJob job;
        int renders = 0;
    };
    std::optional<AwaitedPicture> _awaited_picture;
    std::optional<CachedPicture> _held_picture;  // the exact picture last drawn; stands in should the cache drop it
    PageProgress* _page_progress = nullptr;  // the bar shown while the awaited picture is long in coming
    QTimer* _render_retry = nullptr;  // the one put-off render pending, if any
    QTimer* _reading_pause = nullptr;  // restarted by every drawing; once it runs out, pictures not needed go
    WheelSteps _wheel_steps;
};
