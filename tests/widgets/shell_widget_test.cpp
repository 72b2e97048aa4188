/*
 * Drives the main window, its menu, the log window and the arrow keys through real widgets, each
 * test on a temporary base directory of its own. Most tests build the app on a base that is
 * already full, so that start-up raises no box, then act on public members or send key events and
 * read the widgets back by object name. Tests of paging and menu state set the folder, pages and
 * index by hand instead of opening an episode. Where a modal box may come, a polling timer closes
 * it, since the box would otherwise hold the test.
 */
#include "app/widgets/comic_viewer_app.h"
#include "app/rules/text_slices.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

const QStringList kAllEpisodes = {"Orvel 1", "Orvel 2", "Orvel 3", "Extras"};

// A base directory that already holds every episode folder, so that no "Folders created" box
// comes up in the middle of a test and waits for a click.
struct FullBase : TempDir {
    FullBase() { make_episode_folders(path()); }
};

// The texts keep the order in which findChildren returns the buttons, and the menu test compares
// whole lists, so a changed order fails as much as a missing button.
QStringList episode_buttons(const ComicViewerApp& app)
{
    QStringList texts;
    for (const QPushButton* button : app.menu_frame->findChildren<QPushButton*>()) {
        if (button->objectName().startsWith(QStringLiteral("episode_button_")))
            texts << button->text();
    }
    return texts;
}

// Runs the event loop until a modal message box shows up or the time is over; closes it.
struct SeenBox {
    // Stays at -1 when no box came, which is how callers tell a timeout from a box seen at once.
    qint64 after_ms = -1;
    QString title;
    QString text;
};
// A repeating timer looks for the box, so that it also fires inside the box's own event loop,
// however late the box comes.
SeenBox wait_for_message_box(int timeout_ms)
{
    SeenBox seen;
    QElapsedTimer clock;
    clock.start();
    // Declared after seen and clock, which its handler captures by reference, so it is destroyed
    // before them.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Title and text are copied before accept(), while the box is certain to exist.
            seen = {clock.elapsed(), box->windowTitle(), box->text()};
            box->accept();
        }
    });
    poll.start();
    // A box that runs its own event loop keeps qWait from returning until the timer accepts it;
    // the loop then ends at its next check, because after_ms is no longer negative.
    while (clock.elapsed() < timeout_ms && seen.after_ms < 0)
        QTest::qWait(20);
    return seen;
}

TEST(MainWindow, TitleMinimumSizeAndStartingScreen)
{
    FullBase base;
    ComicViewerApp app(base.path());
    EXPECT_EQ(app.windowTitle(), QStringLiteral("Tarnwhistle Orvel Viewer"));
    EXPECT_EQ(app.minimumSize(), QSize(900, 520));
    EXPECT_EQ(app.base, base.path());
    app.show();
    EXPECT_TRUE(app.menu_frame->isVisible());
    EXPECT_FALSE(app.viewer_frame->isVisible());
    // The whole log is compared, so this also shows that a start with every folder in place logs
    // nothing else.
    EXPECT_EQ(app.log_messages, QStringList{"[Init] No Intro/ folder found, skipping intro."});
    EXPECT_FALSE(app.current_folder.has_value());
    EXPECT_TRUE(app.pages.empty());
    EXPECT_EQ(app.page_index, 0);
}

TEST(MainWindow, RegularFileNamedIntroMeansNoIntro)
{
    FullBase base;
    // The name exists but is no directory, so a mere check for existence would not be enough to
    // pass here.
    write_file(base / "Intro", "not a folder");
    ComicViewerApp app(base.path());
    EXPECT_EQ(app.log_messages, QStringList{"[Init] No Intro/ folder found, skipping intro."});
    EXPECT_EQ(app.intro_player, nullptr);
}

TEST(MainWindow, FoldersCreatedBoxComesAfterTheDelayWithTheCreatedNames)
{
    TempDir base;
    // Two of the four folders exist beforehand, so the box may name only the other two, Orvel 2
    // and Extras, in menu order.
    fs::create_directory(base / "Orvel 1");
    fs::create_directory(base / "Orvel 3");
    ComicViewerApp app(base.path());
    app.show();
    const SeenBox box = wait_for_message_box(3000);
    // The clock starts after construction and show(), so it can read somewhat less than a delay
    // counted from either of them.
    EXPECT_GE(box.after_ms, 700);
    EXPECT_EQ(box.title, QStringLiteral("Folders created"));
    EXPECT_EQ(box.text, QStringLiteral("The following folders were created in:\n%1\n\nOrvel 2, Extras\n\n"
                                       "Drop your PNGs there and open them from the menu.")
                            .arg(QString::fromStdString(base.path().string())));
}

TEST(MainWindow, NoBoxWhenNothingWasCreated)
{
    FullBase base;
    ComicViewerApp app(base.path());
    app.show();
    // Nothing ends this wait early when the test passes: it lasts the full 1500 ms, about twice
    // the least delay expected of the box above.
    EXPECT_LT(wait_for_message_box(1500).after_ms, 0);
}

TEST(Menu, OffersTheExistingEpisodeFoldersOrAllOfThem)
{
    struct Case {
        const char* name;
        QStringList regular_files;  // names taken by files, so those folders cannot be made
        std::string base;
        QStringList expected;
    };
    // In the second case files hold the names Orvel 1 and Orvel 3, which leaves two folders to
    // offer. In the third the base itself would lie below a regular file, so no folder can be made
    // and the menu falls back to all four names.
    const Case cases[] = {
        {"all created", {}, "base", kAllEpisodes},
        {"two blocked by files", {"Orvel 1", "Orvel 3"}, "base", {"Orvel 2", "Extras"}},
        {"no folder at all", {}, "blocked/base", kAllEpisodes},
    };
    for (const Case& c : cases) {
        TempDir dir;
        fs::create_directory(dir / "base");
        write_file(dir / "blocked", "a file where a folder would go");
        for (const QString& file : c.regular_files)
            write_file(dir / "base" / file.toStdString(), "x");
        // The app is not shown here: the buttons must be there once the constructor is done.
        ComicViewerApp app(dir / c.base);
        EXPECT_EQ(episode_buttons(app), c.expected) << c.name;
    }
}

TEST(Menu, HeadingLogButtonAndHelpNote)
{
    FullBase base;
    ComicViewerApp app(base.path());
    EXPECT_EQ(app.findChild<QLabel*>(QStringLiteral("menu_heading"))->text(),
              QStringLiteral("Tarnwhistle Orvel — Choose episode"));
    // QFont::family() gives the family asked for, not the one drawn, so this holds on a machine
    // without that font too; the Fonts test below looks at the one drawn.
    EXPECT_EQ(app.findChild<QLabel*>(QStringLiteral("menu_heading"))->font().family(), QStringLiteral("Segoe UI"));
    EXPECT_EQ(app.findChild<QLabel*>(QStringLiteral("menu_heading"))->font().pointSize(), 18);
    EXPECT_EQ(app.findChild<QPushButton*>(QStringLiteral("show_log_btn"))->text(), QStringLiteral("Show log"));
    const QString expected = QStringLiteral(
        "Looking for folders in:\n%1\n\nOrvel 1–3:\n"
        "  PNG naming: '1-1.png', '1-3.png', '2-1.png', ... (second number must be odd)\n"
        "  Each image = 2 panels (page N and N+1).\n"
        "  Text files:\n"
        "    1-1.txt  -> left side (page N)\n"
        "    1-2.txt  -> right side (page N+1) for image 1-1.png.\n"
        "\nExtras:\n"
        "  Any PNG name is allowed. Optional 'name.txt' appears on the left.\n")
                                 .arg(QString::fromStdString(base.path().string()));
    const auto* help = app.findChild<QLabel*>(QStringLiteral("help_note"));
    EXPECT_EQ(help->text(), expected);
    EXPECT_FALSE(help->wordWrap());
}

TEST(Menu, ShowMenuIsIdempotentAndKeepsTheEpisodeState)
{
    FullBase base;
    ComicViewerApp app(base.path());
    app.show();
    // Set by hand to values that differ from those at the start, so that a show_menu() which reset
    // them would be noticed.
    app.current_folder = QStringLiteral("Orvel 1");
    app.pages = {"1-1.png", "1-3.png"};
    app.page_index = 1;
    app.show_menu();
    app.show_menu();
    EXPECT_TRUE(app.menu_frame->isVisible());
    EXPECT_EQ(app.current_folder, QStringLiteral("Orvel 1"));
    EXPECT_EQ(app.page_index, 1);
}

// Gives null both when no log window is open and when the window lacks the text widget, so callers
// that need the view assert on it or open the window first.
QPlainTextEdit* log_view(const ComicViewerApp& app)
{
    return app.log_window ? app.log_window->findChild<QPlainTextEdit*>(QStringLiteral("log_text")) : nullptr;
}

TEST(LogWindow, ShowsTheWholeHistoryThenFollowsNewLines)
{
    FullBase base;
    ComicViewerApp app(base.path());
    app.show();
    // Sixty lines are more than a window 400 pixels high shows at 9 points. Without something to
    // scroll, the check of the scroll bar at the end would hold for 0 of 0.
    for (int i = 0; i < 60; ++i)
        app.log(QStringLiteral("[Open] line %1").arg(i));
    app.show_log_window();
    QPlainTextEdit* view = log_view(app);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(app.log_window->windowTitle(), QStringLiteral("TNWL Viewer Log"));
    EXPECT_EQ(app.log_window->size(), QSize(700, 400));
    EXPECT_EQ(view->font().family(), QStringLiteral("Consolas"));
    EXPECT_EQ(view->font().pointSize(), 9);
    EXPECT_TRUE(view->isReadOnly());
    EXPECT_EQ(view->toPlainText(), app.log_messages.join(u'\n') + u'\n');

    // Moved to the top first, so that ending at the maximum proves that log() scrolled the view
    // down.
    view->verticalScrollBar()->setValue(0);
    app.log(QStringLiteral("[Render] newest"));
    EXPECT_TRUE(view->toPlainText().endsWith(QStringLiteral("[Render] newest\n")));
    EXPECT_EQ(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
}

// A file name or a failure's description with a line break cannot make a line of its own, nor
// with a bidirectional override pass for another name.
TEST(LogWindow, ALineWithAControlOrSpoofingCharacterStaysOneLineAsWrittenInMemoryAndInTheWindow)
{
    FullBase base;
    ComicViewerApp app(base.path());
    app.show();
    // This line is logged before the window opens and the next two after it, so both the filling
    // from history and the appending to an open window are covered.
    app.log(QStringLiteral("[Image] y\n[Open] FORGED broken.png: bad\r\tthing"));
    app.show_log_window();
    app.log(QStringLiteral("[Image] second\nline"));
    app.log(QString::fromUtf16(u"[Image] Error loading cute\u202egnp.exe\u200b"));
    const QStringList expected{QStringLiteral("[Image] y\\n[Open] FORGED broken.png: bad\\r\\tthing"),
                               QStringLiteral("[Image] second\\nline"),
                               QStringLiteral("[Image] Error loading cute\\u202egnp.exe\\u200b")};
    // Only the last three entries are compared, as the start-up line comes before them.
    EXPECT_EQ(app.log_messages.mid(app.log_messages.size() - 3), expected);
    // Each logged line ends in a line break, which would leave an empty last part if empty parts
    // were kept.
    const QStringList shown = log_view(app)->toPlainText().split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(shown.mid(shown.size() - 3), expected);
}

// A line of a hundred thousand names, as an episode of ignored files logs it, is laid out by the
// window a piece at a time; memory keeps it whole.
TEST(LogWindow, ALineLongerThanASliceIsShownInPiecesThatJoinToIt)
{
    QStringList names;
    for (int n = 1; n <= 100000; ++n)
        names << QStringLiteral("'1-%1.png'").arg(2 * n);
    const QString line = QStringLiteral("[Open] Ignored files in Orvel 1: [%1]").arg(names.join(QStringLiteral(", ")));
    // Opened before, the window receives the long line by appending; otherwise it takes it from
    // the history when it is created. Both ways must cut it.
    for (const bool window_open_before : {false, true}) {
        SCOPED_TRACE(window_open_before);
        FullBase base;
        ComicViewerApp app(base.path());
        app.show();
        if (window_open_before)
            app.show_log_window();
        app.log(line);
        app.show_log_window();
        EXPECT_EQ(app.log_messages.last(), line);
        const QTextDocument* shown = log_view(app)->document();
        QString joined;
        for (QTextBlock block = shown->findBlock(0); block.isValid(); block = block.next()) {
            // QTextBlock::length() counts the paragraph separator as well, hence the 1 taken off.
            EXPECT_LE(block.length() - 1, TEXT_SLICE_SIZE);
            // Joining starts at the block that opens the long line and then takes every block
            // after it, since nothing is logged later. The start-up line before it is thus left
            // out.
            if (block.text().startsWith(QStringLiteral("[Open] Ignored")) || !joined.isEmpty())
                joined += block.text();
        }
        EXPECT_EQ(joined, line);
    }
}

TEST(LogWindow, OnlyOneAtATimeAndAFreshOneAfterClosing)
{
    FullBase base;
    ComicViewerApp app(base.path());
    app.show();
    app.show_log_window();
    QWidget* first = app.log_window;
    app.show_log_window();
    EXPECT_EQ(app.log_window, first);
    // The view is searched for from the app down, so a second log window owned by the app would be
    // counted even if log_window did not point to it.
    EXPECT_EQ(app.findChildren<QPlainTextEdit*>(QStringLiteral("log_text")).size(), 1);

    first->close();
    // Lets the event loop run, so that a deletion put off until then can happen before the
    // pointers are read.
    QTest::qWait(50);
    EXPECT_EQ(app.log_window, nullptr) << "the closed window is gone";
    EXPECT_EQ(app.log_text_widget, nullptr);
    // With no window open the line goes to memory alone, and the window opened next must show it
    // from there.
    app.log(QStringLiteral("[Open] while closed"));
    EXPECT_EQ(app.log_messages.last(), QStringLiteral("[Open] while closed"));

    app.show_log_window();
    ASSERT_NE(log_view(app), nullptr);
    EXPECT_TRUE(log_view(app)->toPlainText().contains(QStringLiteral("[Open] while closed\n")));
}

TEST(LogWindow, ReaderCannotTypeIntoIt)
{
    FullBase base;
    ComicViewerApp app(base.path());
    app.show();
    app.show_log_window();
    QPlainTextEdit* view = log_view(app);
    const QString before = view->toPlainText();
    QTest::keyClicks(view, QStringLiteral("typed"));
    QTest::keyClick(view, Qt::Key_Backspace);
    EXPECT_EQ(view->toPlainText(), before);
}

}  // namespace

namespace {

TEST(Fonts, MissingWindowsFamiliesResolveToTheChosenStandIns)
{
    const std::pair<const char*, const char*> families[] = {{"Segoe UI", "Open Sans"}, {"Consolas", "Inconsolata"}};
    for (const auto& [wanted, stand_in] : families) {
        // QFontInfo tells which family is really used after matching. A request for Segoe UI may
        // thus come back as itself or as Open Sans, but any third family fails.
        const QString shown = QFontInfo(QFont(QString::fromLatin1(wanted), 10)).family();
        EXPECT_TRUE(shown == QLatin1String(wanted) || shown == QLatin1String(stand_in)) << wanted << " shows as "
                                                                                       << shown.toStdString();
    }
}

}  // namespace

namespace {

TEST(KeyBindings, ActWindowWideButNotFromTheLogWindow)
{
    FullBase base;
    ComicViewerApp app(base.path());
    app.show();
    app.current_folder = QStringLiteral("Orvel 1");
    app.pages = {"1-1.png", "1-3.png", "1-5.png"};
    app.show_log_window();
    QWidget* log_window = app.log_window;
    // The offscreen platform does not move activation by itself.
    QApplication::setActiveWindow(log_window);
    // The key goes to the widget that has the focus in the log window, as a real key press would,
    // and to the window itself only if none has. With three pages and index 0 there is room to
    // move, so an index still at 0 means that the key was not taken.
    QTest::keyClick(log_window->focusWidget() ? log_window->focusWidget() : log_window, Qt::Key_Right);
    EXPECT_EQ(app.page_index, 0);

    QApplication::setActiveWindow(&app);
    // Sent to a button rather than to the window: the binding must win although a child widget
    // receives the key. The index goes from 0 to 1, and Left then takes it back to 0.
    QTest::keyClick(app.findChild<QPushButton*>(QStringLiteral("show_log_btn")), Qt::Key_Right);
    EXPECT_EQ(app.page_index, 1);
    QTest::keyClick(&app, Qt::Key_Left);
    EXPECT_EQ(app.page_index, 0);
}

}  // namespace
