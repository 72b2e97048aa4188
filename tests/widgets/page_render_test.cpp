/*
 * Draws comic pages into content areas of chosen sizes and checks the scene, the text panels, the
 * label, the buttons, the log and the picture cache. A test writes files into an episode folder,
 * sets the episode, resizes the content and calls `_render_current_page()`; pictures must then be
 * waited for before the scene is read. The label often serves as a marker: a test overwrites its
 * text, and the page's own label coming back shows that a drawing took place. The cache outlives
 * single drawings, so tests use new names or sizes when they need a file to be read again.
 */
#include "tests/support/viewer_test_support.h"
#include "viewer/pictures/image_cache.h"

#include <QFrame>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGridLayout>
#include <QLabel>
#include <QPen>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

const QString kOrvel1 = QStringLiteral("Orvel 1");

class PageRender : public ViewerWindowTest {
protected:
    QGraphicsScene* scene() { return app().canvas->scene(); }
    // The first rectangle in the scene, or null when nothing has been drawn.
    QGraphicsRectItem* box_item()
    {
        for (QGraphicsItem* item : scene()->items()) {
            if (auto* rect = qgraphicsitem_cast<QGraphicsRectItem*>(item))
                return rect;
        }
        return nullptr;
    }
    // The page's picture, or null when only the box was drawn, as after a failed load.
    QGraphicsPixmapItem* image_item()
    {
        for (QGraphicsItem* item : scene()->items()) {
            if (auto* pixmap = qgraphicsitem_cast<QGraphicsPixmapItem*>(item))
                return pixmap;
        }
        return nullptr;
    }
    QString path_of(const char* episode_name, const char* file) const
    {
        return QString::fromStdString((episode(episode_name) / file).string());
    }
    // Renders one page of Orvel 1 into a content area of the given size.
    void render_page(const std::string& page, QSize content_size)
    {
        // The episode has this page alone, so its label reads "Page 1/1".
        set_episode(kOrvel1, {page});
        app().content->resize(content_size);
        app()._render_current_page();
        // A picture may arrive after the drawing call has returned; until then the scene can lack
        // it.
        wait_for_pictures();
    }
};

TEST_F(PageRender, BoxAndImagePlacementFollowContentSizeAndShownTexts)
{
    const struct {
        QSize content;
        const char* left;
        const char* right;
        QSize picture;
        // The content less 20 each way, with 320 less in width for each text shown: 900 gives 880,
        // 560 or 240. No side goes below 50, so 600 with two texts, which would come out negative,
        // gives 50.
        QSize box;
        // Place and size inside the box. The picture is shrunk to fit but not enlarged, then
        // centred with halves rounded down: 2000x1000 in 50x460 becomes 50x25, and (460 - 25) / 2
        // = 217.5 puts it at 217.
        QRect image;
    } cases[] = {
        {{900, 480}, nullptr, nullptr, {400, 300}, {880, 460}, {240, 80, 400, 300}},
        {{900, 480}, nullptr, nullptr, {2000, 1000}, {880, 460}, {0, 10, 880, 440}},
        {{900, 480}, "left", nullptr, {2000, 1000}, {560, 460}, {0, 90, 560, 280}},
        {{900, 480}, nullptr, "right", {400, 300}, {560, 460}, {80, 80, 400, 300}},
        {{900, 480}, "left", "right", {2000, 1000}, {240, 460}, {0, 170, 240, 120}},
        {{600, 480}, "left", "right", {2000, 1000}, {50, 460}, {0, 217, 50, 25}},
        {{900, 480}, "", "", {879, 459}, {880, 460}, {0, 0, 879, 459}},
        {{50, 50}, nullptr, nullptr, {4, 3}, {50, 50}, {23, 23, 4, 3}},
    };
    int number = 1;
    for (const auto& c : cases) {
        // A new spread per case, so that no cached picture stands in for another size.
        const std::string spread = "1-" + std::to_string(number) + ".png";
        write_png(episode("Orvel 1") / spread, c.picture);
        // The left text carries the picture's own number and the right text the next one: 1-5.png
        // goes with 1-5.txt and 1-6.txt.
        if (c.left)
            write_file(episode("Orvel 1") / ("1-" + std::to_string(number) + ".txt"), c.left);
        if (c.right)
            write_file(episode("Orvel 1") / ("1-" + std::to_string(number + 1) + ".txt"), c.right);
        // A spread takes two numbers, so the next one starts two further on.
        number += 2;
        SCOPED_TRACE(spread);

        render_page(spread, c.content);
        EXPECT_EQ(scene()->sceneRect(), QRectF(QPointF(0, 0), c.box));
        // The view has a scene rectangle of its own, which could differ from that of the scene.
        EXPECT_EQ(app().canvas->sceneRect(), QRectF(QPointF(0, 0), c.box)) << "the size the canvas asks for";
        ASSERT_EQ(scene()->items().size(), 2);
        QGraphicsRectItem* box = box_item();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->rect(), QRectF(QPointF(0, 0), c.box));
        EXPECT_EQ(box->pos(), QPointF(0, 0));
        EXPECT_EQ(box->brush().color(), QColor(QStringLiteral("#111111")));
        EXPECT_EQ(box->pen().style(), Qt::NoPen);
        QGraphicsPixmapItem* image = image_item();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(QRect(image->pos().toPoint(), image->pixmap().size()), c.image);
        EXPECT_EQ(scene()->items(Qt::DescendingOrder).first(), image) << "the picture lies above the box";
        // An empty text counts as none: its panel stays hidden and takes no width from the box.
        EXPECT_EQ(app().left_frame->isHidden(), !c.left || !*c.left);
        EXPECT_EQ(app().right_frame->isHidden(), !c.right || !*c.right);
        if (c.left && *c.left) {
            EXPECT_EQ(app().left_text->toPlainText(), QString::fromUtf8(c.left));
        }
    }
    EXPECT_EQ(new_log_lines(), QStringList());
}

TEST_F(PageRender, LabelAndButtonsFollowThePosition)
{
    // `index` counts from 0 and the label from 1. Each button is enabled only when there is a page
    // on its side.
    const struct {
        int count;
        int index;
        const char* label;
        bool prev;
        bool next;
    } cases[] = {
        {1, 0, "Extras \u2014 Page 1/1", false, false},
        {3, 0, "Extras \u2014 Page 1/3", false, true},
        {3, 1, "Extras \u2014 Page 2/3", true, true},
        {3, 2, "Extras \u2014 Page 3/3", true, false},
        {12, 2, "Extras \u2014 Page 3/12", true, true},
    };
    app().content->resize(900, 480);
    for (const auto& c : cases) {
        std::vector<std::string> pages;
        for (int i = 0; i < c.count; ++i)
            pages.push_back("p" + std::to_string(i));
        set_episode(QStringLiteral("Extras"), pages, c.index);
        app()._render_current_page();
        EXPECT_EQ(app().page_label->text(), QString::fromUtf8(c.label));
        EXPECT_EQ(app().prev_btn->isEnabled(), c.prev) << c.label;
        EXPECT_EQ(app().next_btn->isEnabled(), c.next) << c.label;
    }
}

TEST_F(PageRender, SteppingStopsAtBothEndsWithoutDrawing)
{
    app().content->resize(900, 480);
    set_episode(QStringLiteral("Extras"), {"a", "b", "c"});
    const QString untouched = QStringLiteral("untouched");
    const struct {
        // A pointer to the stepping method, so that one table covers both directions.
        void (ComicViewerApp::*step)();
        int from;
        int to;
    } cases[] = {
        {&ComicViewerApp::prev_page, 0, 0}, {&ComicViewerApp::next_page, 0, 1}, {&ComicViewerApp::next_page, 1, 2},
        {&ComicViewerApp::next_page, 2, 2}, {&ComicViewerApp::prev_page, 2, 1},
    };
    for (const auto& c : cases) {
        app().page_index = c.from;
        // A drawing would replace this text, so finding it unchanged after a step means that
        // nothing was drawn.
        app().page_label->setText(untouched);
        (app().*c.step)();
        EXPECT_EQ(app().page_index, c.to);
        const bool drawn = app().page_label->text() != untouched;
        EXPECT_EQ(drawn, c.from != c.to) << "from " << c.from;
    }

    // A single page is both the first and the last, so neither step may move or draw.
    set_episode(QStringLiteral("Extras"), {"only"});
    for (auto step : {&ComicViewerApp::prev_page, &ComicViewerApp::next_page}) {
        app().page_label->setText(untouched);
        (app().*step)();
        EXPECT_EQ(app().page_index, 0);
        EXPECT_EQ(app().page_label->text(), untouched);
    }
}

TEST_F(PageRender, ArrowKeysStepThroughPagesWhereverTheFocusIs)
{
    set_episode(QStringLiteral("Extras"), {"a", "b", "c"});
    // Gives page b a left text, so that the panel with the focus stays shown after the first step.
    write_file(episode("Extras") / "b.txt", "text");
    app().show();
    app().activateWindow();
    // Widgets get the keyboard focus only in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&app()));
    app().content->resize(900, 480);
    app()._show_left_text(QStringLiteral("text"));
    // A text panel has its own use for the arrow keys, moving its cursor, so it is tried as well
    // as the canvas.
    for (QWidget* focus : {static_cast<QWidget*>(app().canvas), static_cast<QWidget*>(app().left_text)}) {
        focus->setFocus();
        // Each round starts at the first page: two steps right reach index 2, and one left goes
        // back to 1.
        app().page_index = 0;
        QTest::keyClick(focus, Qt::Key_Right);
        QTest::keyClick(focus, Qt::Key_Right);
        EXPECT_EQ(app().page_index, 2) << focus->objectName().toStdString();
        QTest::keyClick(focus, Qt::Key_Left);
        EXPECT_EQ(app().page_index, 1) << focus->objectName().toStdString();
    }
}

TEST_F(PageRender, NothingHappensWithoutAnEpisodeAndNoRetryIsLeftBehind)
{
    // No folder, a folder with an empty name, and a folder without pages.
    const struct {
        std::optional<QString> folder;
        std::vector<std::string> pages;
    } cases[] = {{std::nullopt, {"a"}}, {QString(), {"a"}}, {QStringLiteral("Extras"), {}}};
    for (const auto& c : cases) {
        app().current_folder = c.folder;
        app().pages = c.pages;
        // Too small to draw in, so a drawing that looked at the size before the episode would put
        // itself off and try again later.
        app().content->resize(10, 10);
        app()._render_current_page();
        // A retry left behind would draw now that there is an episode and room for it.
        set_episode(QStringLiteral("Extras"), {"a"});
        app().content->resize(900, 480);
        run_events_for(120);
        // The label still has its starting text, since no case may get as far as writing it.
        EXPECT_EQ(app().page_label->text(), QString::fromUtf8("Episode \u2014 Page 0/0"));
        EXPECT_TRUE(scene()->items().isEmpty());
    }
}

TEST_F(PageRender, TooSmallContentPutsTheDrawingOffUntilThereIsRoom)
{
    // One unit short of 50 in one direction is enough to put the drawing off.
    const QSize too_small[] = {{49, 300}, {300, 49}};
    app().viewer_frame->show();
    for (QSize size : too_small) {
        set_episode(QStringLiteral("Extras"), {"a"});
        app().page_label->setText(QStringLiteral("before"));
        app().content->resize(size);
        app()._render_current_page();
        EXPECT_EQ(app().page_label->text(), QStringLiteral("before"));
        // Long enough for a retry to run and find the content still too small; it must go on
        // waiting and not give up.
        run_events_for(130);
        EXPECT_EQ(app().page_label->text(), QStringLiteral("before")) << "still too small: still waiting";
        // The test asks for no further drawing, so the label can change only through the one that
        // was put off.
        app().content->resize(50, 50);
        run_events_for(130);
        EXPECT_EQ(app().page_label->text(), QString::fromUtf8("Extras \u2014 Page 1/1"));
        EXPECT_EQ(scene()->sceneRect(), QRectF(0, 0, 50, 50));
    }
}

TEST_F(PageRender, APutOffDrawingLeavesCanvasPanelsLabelAndButtonsAsTheyWere)
{
    write_file(episode("Extras") / "a.txt", "text a");
    write_png(episode("Extras") / "b.png", {4, 3});
    set_episode(QStringLiteral("Extras"), {"a", "b"});
    app().content->resize(900, 480);
    app()._render_current_page();
    // Set directly, without a drawing, so the label and buttons still belong to page a.
    app().page_index = 1;
    // A height of 40 is below the least that can be drawn in.
    app().content->resize(900, 40);
    app()._render_current_page();
    EXPECT_EQ(app().page_label->text(), QString::fromUtf8("Extras \u2014 Page 1/2"));
    EXPECT_FALSE(app().left_frame->isHidden());
    // Still the box of page a: 880 less 320 for its text. Page b has no text and would have been
    // given the full width.
    EXPECT_EQ(scene()->sceneRect(), QRectF(0, 0, 560, 460));
    EXPECT_EQ(scene()->items().size(), 1);
    EXPECT_FALSE(app().prev_btn->isEnabled());
}

TEST_F(PageRender, BrokenPagesLogBothLinesAtEveryDrawingUntilTheFileIsMended)
{
    const struct {
        const char* name;
        // Puts the broken thing in place: an empty file, bytes that are no picture, a folder, a
        // PNG cut off after 60 bytes, nothing at all, or a named pipe. Opening a pipe to read
        // normally blocks until a writer comes, so a loader that simply opened it would hang.
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"1-1.png", [](const fs::path& p) { write_file(p, QByteArray()); }},
        {"1-3.png", [](const fs::path& p) { write_file(p, "abcdef"); }},
        {"1-5.png", [](const fs::path& p) { fs::create_directory(p); }},
        {"1-7.png",
         [](const fs::path& p) {
             write_png(p, {40, 30});
             fs::resize_file(p, 60);
         }},
        {"1-9.png", [](const fs::path&) {}},
        {"1-11.png", [](const fs::path& p) { mkfifo(p.c_str(), 0600); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = episode("Orvel 1") / c.name;
        c.make(file);
        const QString path = path_of("Orvel 1", c.name);
        // The same size twice shows that a failure is tried again and not remembered; the third
        // size asks for another box.
        for (QSize content : {QSize(900, 480), QSize(900, 480), QSize(700, 480)}) {
            // Remembers where the log ends, so that only lines from this drawing are compared.
            const qsizetype before = app().log_messages.size();
            render_page(c.name, content);
            const QStringList lines = app().log_messages.mid(before);
            // Asserted, because both lines are read by index below.
            ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
            const QString image_prefix = QStringLiteral("[Image] Error loading %1: ").arg(path);
            EXPECT_TRUE(lines[0].startsWith(image_prefix)) << lines[0].toStdString();
            EXPECT_GT(lines[0].size(), image_prefix.size()) << "the failure's own description follows";
            EXPECT_EQ(lines[1], QStringLiteral("[Render] Failed to load image: %1").arg(path));
            EXPECT_EQ(scene()->items().size(), 1) << "the box alone";
            EXPECT_EQ(app().page_label->text(), QString::fromUtf8("Orvel 1 \u2014 Page 1/1"));
        }
        // `remove_all` also takes away a folder and does not mind a missing file, so it fits every
        // case.
        fs::remove_all(file);
        write_png(file, {40, 30});
        const qsizetype before = app().log_messages.size();
        render_page(c.name, {900, 480});
        // Once the file is mended, the same page draws without a log line, and no earlier failure
        // stands in its way.
        EXPECT_EQ(app().log_messages.size(), before);
        ASSERT_NE(image_item(), nullptr);
        EXPECT_EQ(image_item()->pixmap().size(), QSize(40, 30));
    }
}

TEST_F(PageRender, CachedPicturesAreShownWithoutTheFileAndNewBoxesReadItAgain)
{
    const fs::path file = episode("Orvel 1") / "1-1.png";
    write_png(file, {4, 3}, Qt::green);
    render_page("1-1.png", {900, 480});
    EXPECT_EQ(app()._image_cache->size(), 1u);
    // From here on, a picture can come only from the cache.
    fs::remove(file);

    render_page("1-1.png", {900, 480});
    ASSERT_NE(image_item(), nullptr);
    EXPECT_EQ(image_item()->pixmap().toImage().pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(new_log_lines(), QStringList());

    // One more unit of width gives a box of 881x460, which the cache does not hold. The missing
    // file is then read and logs its two lines.
    render_page("1-1.png", {901, 480});
    EXPECT_EQ(image_item(), nullptr);
    EXPECT_EQ(new_log_lines().size(), 2);
    EXPECT_EQ(app()._image_cache->size(), 1u) << "a failure is not cached";
}

// Both pictures have the same name and box, so only the episode tells their cache entries apart. A
// key without it would show green for both.
TEST_F(PageRender, SameFileNameInTwoEpisodesGivesTwoCacheEntries)
{
    write_png(episode("Orvel 1") / "1-1.png", {4, 3}, Qt::green);
    write_png(episode("Orvel 2") / "1-1.png", {4, 3}, Qt::blue);
    app().content->resize(900, 480);
    const std::pair<QString, QColor> episodes[] = {{kOrvel1, Qt::green}, {QStringLiteral("Orvel 2"), Qt::blue}};
    for (const auto& [name, colour] : episodes) {
        set_episode(name, {"1-1.png"});
        app()._render_current_page();
        wait_for_pictures();
        ASSERT_NE(image_item(), nullptr);
        EXPECT_EQ(image_item()->pixmap().toImage().pixelColor(0, 0), colour) << name.toStdString();
    }
    EXPECT_EQ(app()._image_cache->size(), 2u);
}

TEST_F(PageRender, PicturesAreCachedByEpisodeNameAndBox)
{
    write_png(episode("Orvel 1") / "1-1.png", {200, 100});
    // Less 20 each way, these contents give boxes of 50x50 and 800x600, the sizes looked up below.
    for (QSize content : {QSize(70, 70), QSize(820, 620)})
        render_page("1-1.png", content);
    const std::optional<QPixmap> small = app()._image_cache->find({kOrvel1, "1-1.png", {50, 50}});
    ASSERT_TRUE(small);
    // 200x100 is limited by the width: a quarter of it is 50x25.
    EXPECT_EQ(small->size(), QSize(50, 25));
    const std::optional<QPixmap> large = app()._image_cache->find({kOrvel1, "1-1.png", {800, 600}});
    ASSERT_TRUE(large);
    EXPECT_EQ(large->size(), QSize(200, 100)) << "never enlarged";
    EXPECT_FALSE(app()._image_cache->find({QStringLiteral("Orvel 2"), "1-1.png", {50, 50}}));
}

TEST_F(PageRender, ExtrasTextWithoutPictureOrWithAnEmptyTextShowsTheBoxAlone)
{
    write_file(episode("Extras") / "notes.txt", "read me");
    write_file(episode("Extras") / "empty.txt", "");
    app().content->resize(900, 480);
    const struct {
        const char* entry;
        bool left_shown;
        // The shown text takes 320 of the 880, while an empty one takes nothing.
        QRectF box;
    } cases[] = {{"notes", true, {0, 0, 560, 460}}, {"empty", false, {0, 0, 880, 460}}};
    for (const auto& c : cases) {
        set_episode(QStringLiteral("Extras"), {c.entry});
        app()._render_current_page();
        EXPECT_EQ(app().left_frame->isHidden(), !c.left_shown) << c.entry;
        EXPECT_TRUE(app().right_frame->isHidden());
        EXPECT_EQ(scene()->items().size(), 1) << c.entry;
        EXPECT_EQ(scene()->sceneRect(), c.box) << c.entry;
    }
    // An extra without a picture is no failure and logs nothing, unlike a numbered page whose
    // picture is missing.
    EXPECT_EQ(new_log_lines(), QStringList());
}

TEST_F(PageRender, CanvasGeometryChangesRedrawThePage)
{
    write_png(episode("Orvel 1") / "1-1.png", {4, 3});
    // Opening an episode may bring up message boxes, which would hold up the test until somebody
    // closed them.
    run_closing_message_boxes(app(), [&] { app().open_folder(kOrvel1); });
    app().show();
    app().resize(1000, 600);
    // Lets the drawings caused by showing and resizing finish, so that none of them replaces the
    // marker set next.
    run_events_for(50);
    const QString untouched = QStringLiteral("untouched");
    app().page_label->setText(untouched);
    app().resize(1100, 650);
    run_events_for(50);
    EXPECT_EQ(app().page_label->text(), QString::fromUtf8("Orvel 1 \u2014 Page 1/1"));
    // No text is shown, so the box is the content less 20 each way.
    EXPECT_EQ(scene()->sceneRect().size(), (app().content->size() - QSize(20, 20)).toSizeF());

    app().page_label->setText(untouched);
    // The size stays the same, so only the move can cause this drawing. The label is read with no
    // event loop run in between, so the redraw must happen within the call.
    app().canvas->move(app().canvas->pos() + QPoint(1, 0));
    EXPECT_EQ(app().page_label->text(), QString::fromUtf8("Orvel 1 \u2014 Page 1/1")) << "a move redraws too";
}

}  // namespace
