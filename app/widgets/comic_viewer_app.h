#pragma once

#include <QMainWindow>
#include <QPointF>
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
#include "viewer/rules/page_places.h"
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
class PageOverview;
class PageProgress;
class PageView;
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
    // The overviews, on the viewer screen only: of a page by its number, of every page, of the keys.
    void show_go_to_page();
    void toggle_page_overview();
    void show_keys_help();
    // The one-page view of spreads, and back to whole spreads; on the viewer screen only.
    void toggle_half_view();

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
    std::unique_ptr<PicturePipeline> picture_pipeline;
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
    bool _turns_allowed() const;
    PagePlace _place() const { return {page_index, _half}; }
    std::optional<PagePlace> _place_steps_away(int steps) const;
    void _go_to_place(std::optional<PagePlace> place);
    bool _is_spread(int index) const;
    PagePart _part_at(PagePlace place) const;
    void _turn_back();
    void _turn_forward();
    void _turn_pages(int steps);
    void _bind_viewer_input();
    void _bind_zoom_input();
    void _bind_overview_keys();
    bool _page_overview_shown() const;
    bool _on_canvas_mouse(QEvent* event);
    bool _on_canvas_drag(QEvent* event);
    bool _on_canvas_touch(QEvent* event);
    void _after_view_change();
    void _read_on();
    void _read_back();
    void _want_pictures();
    bool _on_side_button(QObject* watched, QEvent* event);
    void _on_picture_ready(const PictureJob& job, ScaledPageImage result, bool awaited);
    void _on_reading_pause();
    void _draw_page_picture(const CachedPicture& picture, const std::filesystem::path& file);
    std::optional<CachedPicture> _stand_in_for(const ImageCacheKey& key) const;
    bool _draw_stand_in(const ImageCacheKey& key, QSize box, PagePart part);
    bool _keep_showing(const PictureJob& awaited, QSize box);
    void _clear_page_pictures();
    std::vector<PictureJob> _pictures_ahead(const std::filesystem::path& folder_path, QSize area);
    ResolvedPage _resolve_page_at(const std::filesystem::path& folder_path, int index);
    PictureJob _picture_job(const std::filesystem::path& folder_path, const std::string& fname, QSize box,
                            PageFit fit) const;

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
    PageView* _page_view = nullptr;          // the zoom, the part of the page in sight and the lens
    std::vector<PictureJob> _pictures_wanted_ahead;  // the last render's, handed on again as the view changes
    // A drag with the left button or a touch on the page under way.
    struct CanvasGesture {
        QPointF last;       // the pointer or the fingers' centre, in the viewport
        QPointF start;      // where it began, for a swipe
        qreal spread = 0;   // between two fingers, while they pinch
    };
    std::optional<CanvasGesture> _gesture;
    QTimer* _render_retry = nullptr;  // the one put-off render pending, if any
    QTimer* _reading_pause = nullptr;  // restarted by every drawing; once it runs out, pictures not needed go
    WheelSteps _wheel_steps;
    bool _half_view = false;          // one comic page of a spread at a time, for the rest of the run
    PageHalf _half = PageHalf::left;  // of the spread at page_index, in the one-page view
    PageOverview* _page_overview = nullptr;  // made when first asked for, as it holds threads
};
