/*
 * Opens episode folders made on disk and checks the message boxes, the log lines, the page list
 * and which screen is showing. Several tests first set an earlier episode: a refused opening must
 * leave it as it was, and a successful one must replace it. Each recorded box carries the number
 * of log lines and the current episode at the time it appeared, and from these the tests prove the
 * order of logging, warning and switching.
 */
#include "tests/support/viewer_test_support.h"

#include <QFrame>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const QString kIgnoredText = QStringLiteral(
    "The following files were ignored because their second number is even.\n"
    "Each file must start on an odd page (e.g. 1-1.png, 1-3.png):\n\n");

class OpenFolder : public ViewerWindowTest {
protected:
    // These ask about the layout and not about what is on screen, so they also give an answer
    // while the window itself is hidden.
    bool viewer_shown() const { return laid_out(app_->viewer_frame); }
    bool menu_shown() const { return laid_out(app_->menu_frame); }

    // An earlier opening that a refused one must leave alone.
    void set_earlier_episode() { set_episode(QStringLiteral("Orvel 3"), {"7-1.png", "7-3.png"}, 1); }
    // The earlier page index is 1 and not 0, so an opening that resets the index before refusing
    // is noticed. The menu must also still be showing.
    void expect_earlier_episode_kept()
    {
        EXPECT_EQ(app().current_folder, std::optional<QString>(QStringLiteral("Orvel 3")));
        EXPECT_EQ(app().pages, (std::vector<std::string>{"7-1.png", "7-3.png"}));
        EXPECT_EQ(app().page_index, 1);
        EXPECT_TRUE(menu_shown());
        EXPECT_FALSE(viewer_shown());
    }
    std::vector<SeenMessageBox> open(const char* name)
    {
        return run_closing_message_boxes(app(), [&] { app().open_folder(QString::fromUtf8(name)); });
    }
};

TEST_F(OpenFolder, MissingFolderOrAFileInItsPlaceIsReportedAndChangesNothing)
{
    // After this Orvel 2 is absent and Orvel 3 is a plain file. Both must give the same report, so
    // it is not enough for the name to exist: it has to be a folder.
    fs::remove(episode("Orvel 2"));
    fs::remove(episode("Orvel 3"));
    write_file(episode("Orvel 3"), "plain");
    set_earlier_episode();
    for (const char* name : {"Orvel 2", "Orvel 3"}) {
        // The log grows over both rounds, so each round looks only at the lines after this mark.
        const qsizetype before = app().log_messages.size();
        const std::vector<SeenMessageBox> boxes = open(name);
        const QString folder = QString::fromStdString(episode(name).string());
        EXPECT_EQ(app().log_messages.mid(before), QStringList{QStringLiteral("[Open] Folder not found: ") + folder});
        ASSERT_EQ(boxes.size(), 1u) << name;
        EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
        EXPECT_EQ(boxes[0].title, QStringLiteral("Folder not found"));
        EXPECT_EQ(boxes[0].text, QStringLiteral("Folder '%1' not found in:\n%2")
                                     .arg(QString::fromUtf8(name), QString::fromStdString(dir_.path().string())));
        // One more line than before the call: the log entry is written before the box appears.
        EXPECT_EQ(boxes[0].log_lines_before, before + 1);
        expect_earlier_episode_kept();
    }
}

TEST_F(OpenFolder, AllEvenImagesWarnFirstAndThenFindNoPages)
{
    for (const char* name : {"2-4.png", "10-2.png", "1-2.png", "1-2.txt"})
        write_file(episode("Orvel 1") / name, "x");
    set_earlier_episode();
    const std::vector<SeenMessageBox> boxes = open("Orvel 1");
    // The names are in text order, not number order: '-' sorts before '0', so 1-2 comes before
    // 10-2, and 10-2 before 2-4. The text file 1-2.txt is not reported, although its second number
    // is even too.
    EXPECT_EQ(new_log_lines(), (QStringList{"[Open] Ignored files in Orvel 1: ['1-2.png', '10-2.png', '2-4.png']",
                                            "[Open] No PNGs found in Orvel 1."}));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Ignored files"));
    EXPECT_EQ(boxes[0].text, kIgnoredText + QStringLiteral("1-2.png\n10-2.png\n2-4.png"));
    EXPECT_EQ(boxes[1].icon, QMessageBox::Information);
    EXPECT_EQ(boxes[1].title, QStringLiteral("No valid pages"));
    EXPECT_EQ(boxes[1].text, QStringLiteral("No valid PNG images found in 'Orvel 1'."));
    // The opening logs two lines. The first box sees the log one line short of its end, the second
    // box sees all of it, so each line is written just before its own box.
    EXPECT_EQ(boxes[0].log_lines_before, app().log_messages.size() - 1);
    EXPECT_EQ(boxes[1].log_lines_before, app().log_messages.size());
    expect_earlier_episode_kept();
}

TEST_F(OpenFolder, ExtrasWithOnlyJpegsHasNoPagesAndNeverWarns)
{
    // The name 1-2.JPG has an even second number and still causes no warning.
    for (const char* name : {"photo.jpg", "1-2.JPG"})
        write_file(episode("Extras") / name, "x");
    set_earlier_episode();
    const std::vector<SeenMessageBox> boxes = open("Extras");
    EXPECT_EQ(new_log_lines(), QStringList{"[Open] No PNGs found in Extras."});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Information);
    EXPECT_EQ(boxes[0].title, QStringLiteral("No valid pages"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("No valid PNG images found in 'Extras'."));
    expect_earlier_episode_kept();
}

TEST_F(OpenFolder, ExtrasWithOnlyTextsOpensAndShowsTheFirstText)
{
    write_file(episode("Extras") / "notes.txt", "hello");
    write_file(episode("Extras") / "about.txt", "about us");
    // An even second number in Extras is neither ignored nor warned about: the file becomes the
    // page "2-2".
    write_file(episode("Extras") / "2-2.png", "x");
    const std::vector<SeenMessageBox> boxes = open("Extras");
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(app().current_folder, std::optional<QString>(QStringLiteral("Extras")));
    // Extras pages are names without their extension, pictures and texts in one sorted list.
    // Digits sort before letters, so "2-2" comes first.
    EXPECT_EQ(app().pages, (std::vector<std::string>{"2-2", "about", "notes"}));
    EXPECT_TRUE(viewer_shown());
    EXPECT_FALSE(menu_shown());
    EXPECT_EQ(new_log_lines(), QStringList{"[Open] Opened Extras with 3 pages."});

    // Laying the screen out gave content no size in a hidden window; give it one.
    app().content->resize(900, 480);
    // Page 1 is "2-2", which has no text, so one step forward reaches "about", the first page with
    // a text, shown as page 2 of 3.
    app().next_page();
    EXPECT_EQ(app().left_text->toPlainText(), QStringLiteral("about us"));
    EXPECT_EQ(app().page_label->text(), QString::fromUtf8("Extras \u2014 Page 2/3"));
    EXPECT_EQ(app().canvas->scene()->items().size(), 1) << "the box alone, no image";
    // The single line is still the one from the opening.
    EXPECT_EQ(new_log_lines().size(), 1) << "a page without a picture logs nothing";
}

TEST_F(OpenFolder, NumberedEpisodeWarnsThenOpensAtItsFirstPageAfterTheBoxCloses)
{
    write_png(episode("Orvel 1") / "1-3.png", {4, 3});
    write_png(episode("Orvel 1") / "1-1.png", {4, 3});
    write_file(episode("Orvel 1") / "1-2.png", "x");
    set_earlier_episode();
    app().show();
    app().resize(1000, 600);
    const std::vector<SeenMessageBox> boxes = open("Orvel 1");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Ignored files"));
    EXPECT_EQ(boxes[0].text, kIgnoredText + QStringLiteral("1-2.png"));
    // While the warning is up, the earlier episode is still the current one; the switch happens
    // only after the box has closed.
    EXPECT_EQ(boxes[0].episode_then, std::optional<QString>(QStringLiteral("Orvel 3")));
    EXPECT_EQ(new_log_lines(), (QStringList{"[Open] Ignored files in Orvel 1: ['1-2.png']",
                                            "[Open] Opened Orvel 1 with 2 pages."}));
    EXPECT_EQ(app().current_folder, std::optional<QString>(QStringLiteral("Orvel 1")));
    EXPECT_EQ(app().pages, (std::vector<std::string>{"1-1.png", "1-3.png"}));
    EXPECT_EQ(app().page_index, 0);
    EXPECT_TRUE(viewer_shown());
    EXPECT_FALSE(menu_shown());
    EXPECT_EQ(app().page_label->text(), QString::fromUtf8("Orvel 1 \u2014 Page 1/2"));
}

TEST_F(OpenFolder, OneEntryIsCountedLikeAnyOther)
{
    write_png(episode("Orvel 2") / "cover.png", {4, 3});
    open("Orvel 2");
    // The wording stays "1 pages" for a single entry. value(0) gives an empty string when nothing
    // was logged, so the test fails on the comparison and not on a bad index.
    EXPECT_EQ(new_log_lines().value(0), QStringLiteral("[Open] Opened Orvel 2 with 1 pages."));
}

TEST_F(OpenFolder, OpeningHidesBothPanelsBeforeTheFirstDrawing)
{
    write_png(episode("Orvel 1") / "1-1.png", {4, 3});
    // Both panels are filled first, so that finding them hidden later can only come from the
    // opening.
    app()._show_left_text(QStringLiteral("old"));
    app()._show_right_text(QStringLiteral("old"));
    // content has no size yet, so the drawing is put off and the panels stay as the opening left them.
    open("Orvel 1");
    EXPECT_TRUE(app().left_frame->isHidden());
    EXPECT_TRUE(app().right_frame->isHidden());
}

TEST_F(OpenFolder, BackAndEscapeKeepTheEpisodeAndReopeningStartsAfreshAtTheFirstPage)
{
    for (const char* name : {"1-1.png", "1-3.png"})
        write_png(episode("Orvel 1") / name, {4, 3});
    app().show();
    open("Orvel 1");
    app().next_page();
    // Going back changes only the screen: the episode and the page index stay.
    app().back_btn->click();
    EXPECT_TRUE(menu_shown());
    EXPECT_EQ(app().page_index, 1);
    EXPECT_EQ(app().current_folder, std::optional<QString>(QStringLiteral("Orvel 1")));

    // A file added between the two openings shows that the folder is read again: three pages
    // instead of two, starting at index 0 although the reader had left at 1.
    write_png(episode("Orvel 1") / "1-5.png", {4, 3});
    open("Orvel 1");
    EXPECT_EQ(app().page_index, 0);
    EXPECT_EQ(app().pages.size(), 3u);

    app().next_page();
    app().activateWindow();
    // Qt shortcuts fire only in an active window, so the key is sent once activation is confirmed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&app()));
    QTest::keyClick(&app(), Qt::Key_Escape);
    EXPECT_TRUE(menu_shown());
    EXPECT_EQ(app().page_index, 1);
    EXPECT_EQ(app().pages.size(), 3u);
}

TEST_F(OpenFolder, AFolderThatCannotBeListedOpensNothingAndTheProgramGoesOn)
{
    if (!make_unlistable(episode("Orvel 2")))
        GTEST_SKIP() << "no unlistable folder can be made here";
    // Set after the folder is made unlistable, so a skipped run never gets this far.
    set_earlier_episode();
    // Through the menu button, so that the failure travels the event loop as it does for a reader.
    auto* button = app().findChild<QPushButton*>(QStringLiteral("episode_button_Orvel 2"));
    const std::vector<SeenMessageBox> boxes =
        run_closing_message_boxes(app(), [&] { QTest::mouseClick(button, Qt::LeftButton); });
    // The failed listing shows no box and adds no log line. Reaching this point at all means the
    // exception did not end the event loop.
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(new_log_lines().isEmpty());
    expect_earlier_episode_kept();
}

}  // namespace
