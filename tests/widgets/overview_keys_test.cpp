/*
 * Presses the viewer's keys for the page dialog, the keys help and the page overview, and checks
 * what opens, what closes it and which page is shown afterwards. A test opens an episode at a
 * page, sends a key to whatever has the focus, finds the resulting widget by its object name and
 * ends by comparing the viewer with the expected page. Dialogs are windows of their own and must
 * be activated before the next key, while the overview lies inside the main window. Thumbnails
 * load in the background, so their states are read only after `settle_overview()`.
 */
#include "app/rules/keys_and_mouse.h"
#include "tests/widgets/viewer_input_fixture.h"
#include "viewer/pictures/page_overview_model.h"
#include "viewer/pictures/picture_pipeline.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QListView>
#include <QPointer>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

namespace {

// A key press with the label that names it in failure messages.
struct Keys {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = {};
};

class OverviewKeys : public ViewerInput {
protected:
    // Goes to the focused widget, as typing would, and to the main window when nothing has the
    // focus. What a key reaches thus depends on the window activated before.
    void press(const Keys& keys)
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &app(), keys.key, keys.modifiers);
    }
    // A dialog of the main window's, activated as a window manager would.
    QDialog* dialog(const char* name)
    {
        auto* shown_dialog = shown<QDialog>(name);
        if (shown_dialog)
            activate(shown_dialog);
        return shown_dialog;
    }
    // The visible widget of that name, or null. Hidden ones are passed over, so a widget that was
    // merely hidden counts as closed just like one that was destroyed.
    template <typename Widget>
    Widget* shown(const char* name)
    {
        for (Widget* widget : app().findChildren<Widget*>(QString::fromLatin1(name)))
            if (widget->isVisible())
                return widget;
        return nullptr;
    }
    QListView* overview_list() { return shown<QListView>("page_overview_list"); }
    // Needs an open overview, since the list is used without a check. Running out of time is not
    // reported here; it shows in the states compared afterwards.
    void settle_overview()
    {
        const PageOverviewModel* model = static_cast<PageOverviewModel*>(overview_list()->model());
        const QDeadlineTimer deadline(std::chrono::seconds(30));
        while (model->loading() && !deadline.hasExpired())
            QTest::qWait(1);
        // Lets events still queued after the last load run before the states are read.
        QTest::qWait(10);
    }
    // The window manager gives the main window back its activation once a dialog of it closes.
    void reopen_at(int index)
    {
        app().activateWindow();
        activate(&app());
        open_at(index);
    }
    // `index` counts from 0 and the label from 1, so index 3 reads "Page 4/4".
    void expect_viewer_at(int index)
    {
        EXPECT_EQ(app().page_index, index);
        EXPECT_TRUE(laid_out(app().viewer_frame));
        EXPECT_EQ(app().page_label->text(), QStringLiteral("Orvel 1 — Page %1/4").arg(index + 1));
    }
};

const Keys kGoToPageKeys[] = {{"G", Qt::Key_G}, {"Ctrl+G", Qt::Key_G, Qt::ControlModifier}};
const Keys kHelpKeys[] = {{"F1", Qt::Key_F1}, {"?", Qt::Key_Question}};

TEST_F(OverviewKeys, GoToPageOffersEveryPageFromTheCurrentOneAndEnterGoesThere)
{
    for (const Keys& keys : kGoToPageKeys) {
        SCOPED_TRACE(keys.what);
        reopen_at(1);
        press(keys);
        QDialog* go_to = dialog("go_to_page");
        ASSERT_TRUE(go_to);
        EXPECT_EQ(go_to->windowTitle(), QStringLiteral("Go to page"));
        auto* spin = go_to->findChild<QSpinBox*>(QStringLiteral("page_spin"));
        EXPECT_EQ(spin->minimum(), 1);
        EXPECT_EQ(spin->maximum(), 4);
        EXPECT_EQ(spin->value(), 2);
        EXPECT_EQ(QApplication::focusWidget(), spin) << "the number is typed at once";
        // The page starts as 2 with a maximum of 4, so typing 4 gives page 4 only if the old
        // number is selected and replaced; added to it, the digit would make 24 or 42, both out of
        // range.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
        press({"Enter", Qt::Key_Return});
        EXPECT_FALSE(go_to->isVisible());
        expect_viewer_at(3);
    }
}

TEST_F(OverviewKeys, EscapeClosesGoToPageWithNothingChanged)
{
    open_at(2);
    press(kGoToPageKeys[0]);
    // A `QPointer` turns null when the dialog is destroyed, so the check below tells a deleted
    // dialog from a hidden one.
    QPointer<QDialog> go_to = dialog("go_to_page");
    ASSERT_TRUE(go_to);
    // Leaves a different number in the box, so that Escape has something to discard.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
    press({"Escape", Qt::Key_Escape});
    // Gives the event loop time to carry out a deferred deletion.
    QTest::qWait(10);
    EXPECT_FALSE(go_to) << "gone";
    expect_viewer_at(2);
}

TEST_F(OverviewKeys, TheKeysHelpListsEveryActionInItsGroupAndF1OrEscapeClosesIt)
{
    // Both closing keys are tried with both opening keys, four rounds in all, each from a freshly
    // opened page.
    for (const Keys& closing : {Keys{"F1", Qt::Key_F1}, Keys{"Escape", Qt::Key_Escape}}) {
        for (const Keys& keys : kHelpKeys) {
            SCOPED_TRACE(std::string(keys.what) + ", closed by " + closing.what);
            reopen_at(1);
            press(keys);
            QPointer<QDialog> help = dialog("keys_help");
            ASSERT_TRUE(help);
            EXPECT_EQ(help->windowTitle(), QStringLiteral("Keys and mouse"));
            auto* list = help->findChild<QTreeWidget*>(QStringLiteral("keys_list"));
            // The counts are asserted before the loops, because the rows of the list index
            // straight into the table of groups and actions.
            ASSERT_EQ(list->topLevelItemCount(), int(keys_and_mouse().size()));
            for (int g = 0; g < list->topLevelItemCount(); ++g) {
                const KeyActionGroup& group = keys_and_mouse()[std::size_t(g)];
                const QTreeWidgetItem* heading = list->topLevelItem(g);
                EXPECT_EQ(heading->text(0).toStdString(), group.name);
                ASSERT_EQ(heading->childCount(), int(group.actions.size()));
                // Column 0 holds the keys and column 1 what they do, in the order of the table.
                for (int a = 0; a < heading->childCount(); ++a) {
                    EXPECT_EQ(heading->child(a)->text(0).toStdString(), group.actions[std::size_t(a)].keys);
                    EXPECT_EQ(heading->child(a)->text(1).toStdString(), group.actions[std::size_t(a)].action);
                }
            }
            press(closing);
            QTest::qWait(10);
            EXPECT_FALSE(help);
            expect_viewer_at(1);
        }
    }
}

TEST_F(OverviewKeys, TheOverviewShowsEveryPageWithTheCurrentOneMarkedAndThumbnailsFillingIn)
{
    open_at(2);
    press({"T", Qt::Key_T});
    QListView* list = overview_list();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->accessibleName(), QStringLiteral("Pages"));
    EXPECT_EQ(list->model()->rowCount(), 4);
    // The current page is marked twice: as the list's own current row, which the arrows move, and
    // by a role of the model.
    EXPECT_EQ(list->currentIndex().row(), 2);
    EXPECT_TRUE(list->currentIndex().data(PageOverviewModel::CurrentRole).toBool());
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), QStringLiteral("1"));
    EXPECT_EQ(QApplication::focusWidget(), list);
    // The current row lies wholly inside the list, so nobody has to scroll to find it.
    EXPECT_TRUE(list->rect().contains(list->visualRect(list->currentIndex())));
    settle_overview();
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(PageOverviewModel::State(list->model()->index(row, 0).data(PageOverviewModel::StateRole).toInt()),
                  PageOverviewModel::State::shown);
}

// Each case starts at index 1. The second Left finds the selection already at the first page and
// must leave it there, so that case opens index 0.
TEST_F(OverviewKeys, ArrowsMoveTheSelectionAndEnterOrAClickOpensThatPage)
{
    const struct {
        const char* what;
        std::vector<Keys> moves;
        bool click;
        int opened;
    } cases[] = {
        {"Right, Enter", {{"Right", Qt::Key_Right}}, false, 2},
        {"Left twice, Enter", {{"Left", Qt::Key_Left}, {"Left", Qt::Key_Left}}, false, 0},
        {"End, Enter", {{"End", Qt::Key_End}}, false, 3},
        {"a click on the last", {}, true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open_at(1);
        press({"T", Qt::Key_T});
        QListView* list = overview_list();
        ASSERT_TRUE(list);
        for (const Keys& move : c.moves)
            press(move);
        EXPECT_EQ(app().page_index, 1) << "moving the selection turns no page";
        // The click always lands on row 3, the last of the four pages, so a clicking case must
        // expect 3.
        if (c.click)
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(3, 0)).center());
        else
            press({"Enter", Qt::Key_Return});
        EXPECT_FALSE(overview_list()) << "closed";
        expect_viewer_at(c.opened);
    }
}

TEST_F(OverviewKeys, TOrEscapeClosesTheOverviewWithNothingChanged)
{
    for (const Keys& closing : {Keys{"T", Qt::Key_T}, Keys{"Escape", Qt::Key_Escape}}) {
        SCOPED_TRACE(closing.what);
        open_at(1);
        press({"T", Qt::Key_T});
        ASSERT_TRUE(overview_list());
        // Moves the selection away from the current page, so that closing has a choice to throw
        // away.
        press({"Right", Qt::Key_Right});
        side_button(overview_list()->viewport(), Qt::ForwardButton);
        EXPECT_EQ(app().page_index, 1) << "no page turns under the overview";
        press(closing);
        EXPECT_FALSE(overview_list());
        expect_viewer_at(1);
        // The same key that moved the selection now turns a page, from index 1 to 2.
        press({"Right", Qt::Key_Right});
        EXPECT_EQ(app().page_index, 2) << "the keys are the viewer's again";
    }
}

TEST_F(OverviewKeys, TheKeysActWhileATextPanelHasTheFocus)
{
    const struct {
        Keys keys;
        const char* opened;
    } cases[] = {{kGoToPageKeys[0], "go_to_page"}, {kGoToPageKeys[1], "go_to_page"}, {{"T", Qt::Key_T}, "page_overview"},
                 {kHelpKeys[0], "keys_help"}, {kHelpKeys[1], "keys_help"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys.what);
        reopen_at(0);
        QTest::mouseClick(app().left_text->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        // Confirms that the click gave the text panel the focus; otherwise the keys would be tried
        // from somewhere else.
        ASSERT_EQ(QApplication::focusWidget(), app().left_text);
        press(c.keys);
        QWidget* opened = shown<QWidget>(c.opened);
        ASSERT_TRUE(opened);
        // A dialog is a window and needs activation for Escape to reach it. The overview is part
        // of the main window and gets the key without it.
        if (opened->isWindow())
            activate(opened);
        press({"Escape", Qt::Key_Escape});
        QTest::qWait(10);
        EXPECT_FALSE(shown<QWidget>(c.opened));
        expect_viewer_at(0);
    }
}

TEST_F(OverviewKeys, NoneOfTheKeysActsOnTheMenuBeforeOpeningOrInTheLogWindow)
{
    // Each key is tried in three places: before an episode is open, on the menu and in the log
    // window.
    const Keys all[] = {kGoToPageKeys[0], kGoToPageKeys[1], {"T", Qt::Key_T}, kHelpKeys[0], kHelpKeys[1]};
    const auto nothing_opened = [this] {
        return !shown<QDialog>("go_to_page") && !shown<QDialog>("keys_help") && !overview_list();
    };
    for (const Keys& keys : all) {
        SCOPED_TRACE(keys.what);
        use_picture_loader({});
        app().show();
        activate(&app());
        press(keys);
        EXPECT_TRUE(nothing_opened()) << "before an episode is open";
        open_at(1);
        app().show_menu();
        press(keys);
        EXPECT_TRUE(nothing_opened()) << "on the menu";
        open_at(1);
        app().show_log_window();
        activate(app().log_window);
        press(keys);
        EXPECT_TRUE(nothing_opened()) << "in the log window";
        // Closed again so that the log window does not keep the focus for the next key.
        app().log_window->close();
        QTest::qWait(1);
    }
}

TEST_F(OverviewKeys, AnOverviewOfTenThousandPagesOpensAtTheCurrentOneAndFollowsScrolling)
{
    std::vector<std::string> names;
    // Odd numbers only, as pages are spreads: 1 to 19999 gives 10000 names, with row 5000 being
    // 1-10001.png.
    for (int page = 1; page <= 20000; page += 2)
        names.push_back("1-" + std::to_string(page) + ".png");
    open_at(0);
    // Replaces the small episode opened above with the long list, at index 5000. The names have no
    // files behind them, so a thumbnail that was tried ends as failed and one that was not stays
    // waiting.
    set_episode(kOrvel1, names, 5000);
    press({"T", Qt::Key_T});
    QListView* list = overview_list();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->model()->rowCount(), 10000);
    EXPECT_TRUE(list->rect().contains(list->visualRect(list->model()->index(5000, 0)))) << "in sight";
    settle_overview();
    const auto state = [&](int row) { return PageOverviewModel::State(list->model()->index(row, 0).data(PageOverviewModel::StateRole).toInt()); };
    EXPECT_EQ(state(5000), PageOverviewModel::State::failed) << "no such file";
    // A row far from the visible ones is not loaded, even after the overview has settled.
    EXPECT_EQ(state(9999), PageOverviewModel::State::waiting);
    // Scrolling to the end moves the loading with it: row 9999 is now tried, and row 5000 goes
    // back to waiting.
    press({"End", Qt::Key_End});
    settle_overview();
    EXPECT_EQ(state(9999), PageOverviewModel::State::failed);
    EXPECT_EQ(state(5000), PageOverviewModel::State::waiting) << "let go";
    EXPECT_EQ(app().page_index, 5000);
}

}  // namespace
