/*
 * Checks how the viewer screen is built, placed and wrapped, by asking the widgets of a window for
 * their geometry, grid positions and lines of text. The viewer frame starts hidden and outside the
 * layout, so tests that measure it first add it to the central widget's layout and show it, by
 * hand or through show_viewer_screen(), then run events until sizes have settled. The wrapping
 * tests read lines through visual_lines(), which drops break hints, so they compare the text that
 * a reader sees.
 */
#include "tests/support/viewer_test_support.h"

#include "app/rules/break_hints.h"
#include "app/rules/constants.h"
#include "app/rules/text_slices.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>

namespace fs = std::filesystem;

namespace {

class ViewerScreen : public ViewerWindowTest {
protected:
    // Finds a widget by object name at any depth below the window. A missing one is reported here,
    // but EXPECT does not stop the test, so a caller must check for null before using the result.
    template <typename T = QWidget>
    T* widget(const char* name)
    {
        auto* found = app().findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Null if the content has a layout of another kind. Columns 0, 1 and 2 are the left panel, the
    // canvas and the right panel.
    QGridLayout* grid() { return qobject_cast<QGridLayout*>(app().content->layout()); }

    // Shows the window at a size and lets the layout settle.
    void show_at(QSize size)
    {
        app().show();
        app().resize(size);
        run_events_for(50);
    }
    // Shows the viewer screen in a settled window, as an opening does.
    void show_viewer_screen()
    {
        // The frame needs both steps: in the layout it gets its size, and being hidden at first it
        // must be shown explicitly.
        app().centralWidget()->layout()->addWidget(app().viewer_frame);
        app().viewer_frame->show();
        show_at({1400, 700});
    }
};

// One visual line of a text view: the text that the reader sees on it, and its width.
struct VisualLine {
    QString text;
    // The width that the text takes up by itself, not the width offered to the line, so it can be
    // compared with the viewport.
    qreal width;
};

// The visual lines of the view's first paragraph.
std::vector<VisualLine> visual_lines(const QPlainTextEdit* view)
{
    // A text with a line end in it has further blocks, which are left out; callers that compare
    // whole texts pass a single paragraph.
    const QTextBlock block = view->document()->firstBlock();
    const QTextLayout* layout = block.layout();
    std::vector<VisualLine> lines;
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        // textStart() counts from the start of the block, so it fits block.text() and not the text
        // of the whole document.
        QString text = block.text().mid(line.textStart(), line.textLength());
        // With the hints gone, a text that was given hints compares equal to the same text without
        // them.
        lines.push_back({text.remove(BREAK_HINT), line.naturalTextWidth()});
    }
    return lines;
}

QStringList visual_line_texts(const QPlainTextEdit* view)
{
    QStringList texts;
    for (const VisualLine& line : visual_lines(view))
        texts += line.text;
    return texts;
}

TEST_F(ViewerScreen, EveryWidgetHasItsNameClassAndPlace)
{
    // The third column is the object name of the direct parent, so a widget moved into another
    // frame fails even when it looks the same on screen.
    const struct {
        const char* name;
        const char* class_name;
        const char* inside;
    } widgets[] = {
        {"viewer_frame", "QFrame", "screens"},
        {"top_bar", "QFrame", "viewer_frame"},
        {"back_btn", "QPushButton", "top_bar"},
        {"page_label", "QLabel", "top_bar"},
        {"nav_frame", "QFrame", "top_bar"},
        {"prev_btn", "QPushButton", "nav_frame"},
        {"next_btn", "QPushButton", "nav_frame"},
        {"content", "QFrame", "viewer_frame"},
        {"left_frame", "QFrame", "content"},
        {"left_text", "QPlainTextEdit", "left_frame"},
        {"left_scroll", "QScrollBar", "left_frame"},
        {"canvas", "QGraphicsView", "content"},
        {"right_frame", "QFrame", "content"},
        {"right_text", "QPlainTextEdit", "right_frame"},
        {"right_scroll", "QScrollBar", "right_frame"},
    };
    for (const auto& w : widgets) {
        QWidget* found = widget(w.name);
        // The lines below use the pointer, so a missing widget has to end the test.
        ASSERT_NE(found, nullptr);
        // This is the exact class in the meta-object, so a subclass with Q_OBJECT would show up
        // here under its own name.
        EXPECT_STREQ(found->metaObject()->className(), w.class_name) << w.name;
        EXPECT_EQ(found->parentWidget()->objectName(), QString::fromLatin1(w.inside)) << w.name;
    }
    // The lookups above go by name alone; this ties the window's fields to the same names, so that
    // a field cannot point to some other widget.
    const std::pair<QWidget*, const char*> fields[] = {
        {app().viewer_frame, "viewer_frame"}, {app().back_btn, "back_btn"},     {app().page_label, "page_label"},
        {app().prev_btn, "prev_btn"},         {app().next_btn, "next_btn"},     {app().content, "content"},
        {app().left_frame, "left_frame"},     {app().left_text, "left_text"},   {app().left_scroll, "left_scroll"},
        {app().canvas, "canvas"},             {app().right_frame, "right_frame"}, {app().right_text, "right_text"},
        {app().right_scroll, "right_scroll"},
    };
    for (const auto& [field, name] : fields)
        EXPECT_EQ(field->objectName(), QString::fromLatin1(name));
}

TEST_F(ViewerScreen, TextsAndFontsAsBuilt)
{
    EXPECT_EQ(app().back_btn->text(), QString::fromUtf8("\u27F5 Back to menu"));
    // The text before any episode is open, with zero pages; an open episode puts its own name and
    // numbers there.
    EXPECT_EQ(app().page_label->text(), QString::fromUtf8("Episode \u2014 Page 0/0"));
    EXPECT_EQ(app().prev_btn->text(), QString::fromUtf8("\u2190 Prev"));
    EXPECT_EQ(app().next_btn->text(), QString::fromUtf8("Next \u2192"));
    // family() gives the family that was asked for, not the one found, so this holds on a machine
    // without the font.
    EXPECT_EQ(app().page_label->font().family(), QStringLiteral("Segoe UI"));
    EXPECT_EQ(app().page_label->font().pointSize(), 12);
    for (QPlainTextEdit* view : {app().left_text, app().right_text}) {
        EXPECT_EQ(view->font().family(), QStringLiteral("Segoe UI"));
        EXPECT_EQ(view->font().pointSize(), 10);
    }
    // The buttons are enabled even with no episode open.
    EXPECT_TRUE(app().prev_btn->isEnabled());
    EXPECT_TRUE(app().next_btn->isEnabled());
}

TEST_F(ViewerScreen, BuiltButNotLaidOutAndBothPanelsHidden)
{
    show_at({1000, 600});
    EXPECT_FALSE(laid_out(app().viewer_frame));
    EXPECT_FALSE(app().viewer_frame->isVisible());
    EXPECT_TRUE(app().canvas->scene()->items().isEmpty());
    for (QFrame* panel : {app().left_frame, app().right_frame}) {
        // indexOf() gives -1 for a widget that is not in the layout.
        EXPECT_EQ(grid()->indexOf(panel), -1);
        // isHidden() asks for the panel's own state. isVisible() would be false in any case while
        // the frame around it is hidden, and so would prove nothing.
        EXPECT_TRUE(panel->isHidden());
    }
}

TEST_F(ViewerScreen, ContentIsOneRowOfThreeColumnsWithTheCanvasStretchingInTheMiddle)
{
    EXPECT_EQ(grid()->rowStretch(0), 1);
    EXPECT_EQ(grid()->columnStretch(0), 0);
    // The middle column alone has a stretch, so it takes the width that the window gains.
    EXPECT_EQ(grid()->columnStretch(1), 1);
    EXPECT_EQ(grid()->columnStretch(2), 0);
    // With the panels hidden, a minimum left on the outer columns would keep an empty strip beside
    // the canvas.
    EXPECT_EQ(grid()->columnMinimumWidth(0), 0);
    EXPECT_EQ(grid()->columnMinimumWidth(2), 0);
    // The starting values match no real place, so the comparison fails if getItemPosition() does
    // not fill them in.
    int row = -1, column = -1, rows = 0, columns = 0;
    grid()->getItemPosition(grid()->indexOf(app().canvas), &row, &column, &rows, &columns);
    // Row 0, column 1, spanning one row and one column.
    EXPECT_EQ(std::tuple(row, column, rows, columns), std::tuple(0, 1, 1, 1));
}

TEST_F(ViewerScreen, CanvasIsAPlainDarkSurfaceAnchoredTopLeft)
{
    QGraphicsView* canvas = app().canvas;
    EXPECT_EQ(canvas->frameShape(), QFrame::NoFrame);
    // Scroll bars that came and went would change the room left for the page.
    EXPECT_EQ(canvas->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(canvas->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(canvas->alignment(), Qt::AlignLeft | Qt::AlignTop);
    EXPECT_EQ(canvas->backgroundBrush().color(), QColor(QStringLiteral("#222222")));
    ASSERT_NE(canvas->scene(), nullptr);
    // A view does not own its scene in Qt; having the canvas as parent is what deletes the scene
    // along with it.
    EXPECT_EQ(canvas->scene()->parent(), canvas);
}

TEST_F(ViewerScreen, TextViewsAreReadOnlyWrappedFortyDigitsWideAndTakeTheFocusOnAClick)
{
    for (QPlainTextEdit* view : {app().left_text, app().right_text}) {
        EXPECT_TRUE(view->isReadOnly());
        EXPECT_EQ(view->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        EXPECT_FALSE(view->textInteractionFlags() & Qt::TextEditable);
        EXPECT_FALSE(view->textInteractionFlags() & Qt::TextSelectableByKeyboard);
        // A click gives the focus, while Tab passes the view by.
        EXPECT_EQ(view->focusPolicy(), Qt::ClickFocus);
        // Measured in the view's own font, so the width follows a change of font or scaling.
        const int forty_digits = 40 * QFontMetrics(view->font()).horizontalAdvance(QLatin1Char('0'));
        // Margin and frame count on both sides. With digits 7 pixels wide, a margin of 4 and no
        // frame, the minimum is 40 * 7 + 2 * 4 = 288.
        const int margins = 2 * int(view->document()->documentMargin()) + 2 * view->frameWidth();
        EXPECT_EQ(view->minimumWidth(), forty_digits + margins) << view->objectName().toStdString();
    }
}

TEST_F(ViewerScreen, ScrollBarsFollowTheirTextsBothWays)
{
    show_at({1000, 600});
    app().viewer_frame->show();
    app().centralWidget()->layout()->addWidget(app().viewer_frame);
    QString long_text;
    // 200 lines are too many for a window 600 pixels high, which gives both bars a range.
    for (int i = 0; i < 200; ++i)
        long_text += QStringLiteral("line %1\n").arg(i);
    app()._show_left_text(long_text);
    app()._show_right_text(long_text);
    // The ranges depend on the height of the laid-out view, so they are compared after events have
    // run.
    run_events_for(50);
    const std::pair<QPlainTextEdit*, QScrollBar*> panels[] = {{app().left_text, app().left_scroll},
                                                              {app().right_text, app().right_scroll}};
    for (const auto& [view, bar] : panels) {
        ASSERT_GT(bar->maximum(), 0);
        EXPECT_EQ(bar->maximum(), view->verticalScrollBar()->maximum());
        // One direction is tried with 10 and the other with 20, so the second check cannot pass on
        // a value left by the first.
        bar->setValue(10);
        EXPECT_EQ(view->verticalScrollBar()->value(), 10);
        view->verticalScrollBar()->setValue(20);
        EXPECT_EQ(bar->value(), 20);
    }
}

TEST_F(ViewerScreen, ShownPanelColumnsAreAtLeastThePanelWidthAndDoNotGrow)
{
    // The order takes the left panel from hidden to shown, back to hidden and to shown again. The
    // first case also hides panels that are already hidden.
    const struct {
        bool left;
        bool right;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    app().centralWidget()->layout()->addWidget(app().viewer_frame);
    app().viewer_frame->show();
    for (const auto& c : cases) {
        if (c.left)
            app()._show_left_text(QStringLiteral("left"));
        else
            app()._hide_left_text();
        if (c.right)
            app()._show_right_text(QStringLiteral("right"));
        else
            app()._hide_right_text();
        // The minimum belongs to the grid column, not to the panel, so hiding has to set it back
        // to 0.
        EXPECT_EQ(grid()->columnMinimumWidth(0), c.left ? TEXT_PANEL_WIDTH : 0);
        EXPECT_EQ(grid()->columnMinimumWidth(2), c.right ? TEXT_PANEL_WIDTH : 0);
        int left_widths[2] = {};
        int right_widths[2] = {};
        // The same panels are measured in two windows 400 pixels apart. The outer columns must
        // come out equal, which leaves the whole difference to the canvas.
        const int window_widths[2] = {1200, 1600};
        for (int i = 0; i < 2; ++i) {
            show_at({window_widths[i], 700});
            const QRect canvas = app().canvas->geometry();
            // The canvas's left edge, counted inside the content, is the width of everything to
            // its left.
            left_widths[i] = canvas.left();
            // QRect::right() is the last pixel inside, hence the 1. With a content 1200 wide and a
            // canvas 600 wide from 300 on, right() is 899 and 1200 - 899 - 1 leaves 300.
            right_widths[i] = app().content->width() - canvas.right() - 1;
            EXPECT_EQ(app().left_frame->isVisible(), c.left);
            EXPECT_EQ(app().right_frame->isVisible(), c.right);
        }
        const std::string label = std::string("left ") + (c.left ? "shown" : "hidden") + ", right " + (c.right ? "shown" : "hidden");
        // A shown column may be wider than the panel width, but a hidden one must take exactly 0,
        // with no spacing left behind.
        const auto check_column = [&](int width, bool shown) {
            if (shown)
                EXPECT_GE(width, TEXT_PANEL_WIDTH) << label;
            else
                EXPECT_EQ(width, 0) << label;
        };
        for (int i = 0; i < 2; ++i) {
            check_column(left_widths[i], c.left);
            check_column(right_widths[i], c.right);
        }
        EXPECT_EQ(left_widths[0], left_widths[1]) << label;
        EXPECT_EQ(right_widths[0], right_widths[1]) << label;
    }
}

TEST_F(ViewerScreen, PanelsKeepAGapTowardsTheWindowEdgeAndTheirScrollBarsOnTheRight)
{
    app().centralWidget()->layout()->addWidget(app().viewer_frame);
    app().viewer_frame->show();
    app()._show_left_text(QStringLiteral("left"));
    app()._show_right_text(QStringLiteral("right"));
    show_at({1400, 700});
    // Geometry counts from the parent, so these numbers are relative to left_frame and not to the
    // window.
    const QRect left_text = app().left_text->geometry();
    EXPECT_EQ(left_text.left(), 6 + 6);
    EXPECT_EQ(left_text.top(), 6);
    // right() + 1 is the first pixel after the text, so the left bar touches its text with no gap.
    EXPECT_EQ(app().left_scroll->geometry().left(), left_text.right() + 1);
    EXPECT_EQ(app().left_scroll->geometry().right(), app().left_frame->width() - 1);
    // On the right side the bar keeps 6 pixels to the frame's edge, which is the one towards the
    // window edge; the left bar ends flush with its frame.
    EXPECT_EQ(app().right_scroll->geometry().right(), app().right_frame->width() - 1 - 6);
    // Unlike on the left, 6 pixels lie between the right text and its bar.
    EXPECT_EQ(app().right_text->geometry().right(), app().right_scroll->geometry().left() - 1 - 6);
    EXPECT_EQ(app().right_text->geometry().left(), 0);
    EXPECT_EQ(app().right_frame->geometry().right(), app().content->width() - 1);
    const QRect bar = app().findChild<QFrame*>(QStringLiteral("top_bar"))->geometry();
    EXPECT_EQ(bar.topLeft(), QPoint(6, 6));
    EXPECT_EQ(bar.right(), app().viewer_frame->width() - 1 - 6);
    // bottom() + 1 is the first row below the bar, and 6 more pixels are the gap.
    EXPECT_EQ(app().content->geometry().top(), bar.bottom() + 1 + 6);
}

TEST_F(ViewerScreen, ShowingReplacesTheWholeTextAndHidingKeepsIt)
{
    app()._show_left_text(QStringLiteral("first\ntext"));
    app()._show_left_text(QStringLiteral("second"));
    // Read back without turning the event loop: a text this short goes in during the call itself.
    EXPECT_EQ(app().left_text->toPlainText(), QStringLiteral("second"));
    int row = -1, column = -1, rows = 0, columns = 0;
    grid()->getItemPosition(grid()->indexOf(app().left_frame), &row, &column, &rows, &columns);
    EXPECT_EQ(std::pair(row, column), std::pair(0, 0));
    // The two items are the canvas and the left panel.
    EXPECT_EQ(grid()->count(), 2) << "shown twice, placed once";

    app()._hide_left_text();
    // Hiding a second time must change nothing, as the next page may have no text either.
    app()._hide_left_text();
    EXPECT_EQ(grid()->indexOf(app().left_frame), -1);
    EXPECT_EQ(app().left_text->toPlainText(), QStringLiteral("second"));
    EXPECT_TRUE(app().left_text->isReadOnly());

    app()._show_right_text(QStringLiteral("right"));
    grid()->getItemPosition(grid()->indexOf(app().right_frame), &row, &column, &rows, &columns);
    EXPECT_EQ(std::pair(row, column), std::pair(0, 2));
}

// A word wider than the panel, even a whole text without a break point, is broken anywhere, so
// that it lays out as fast as ordinary text.
TEST_F(ViewerScreen, TextPanelsWrapAtWordsAndBreakWordsWiderThanThePanel)
{
    for (const char* name : {"left_text", "right_text"}) {
        const auto* view = widget<QPlainTextEdit>(name);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->lineWrapMode(), QPlainTextEdit::WidgetWidth) << name;
        EXPECT_EQ(view->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere) << name;
    }
}

// Whether a line may end between these two parts of a text without breaking an ordinary word.
bool breaks_between_words_or_inside_the_run(const QString& before, const QString& after)
{
    // A space that ends a line belongs to that line, so "come " before "first," is a good break.
    // "Ordi" before "nary" is not, while x before x is inside the run, where breaking is allowed.
    return before.endsWith(u' ') || (before.endsWith(u'x') && after.startsWith(u'x'));
}

TEST_F(ViewerScreen, ALongUnbrokenLineWrapsWithinThePanelAndOrdinaryWordsStayWhole)
{
    // Within a slice, which goes in at once.
    const QString text = QStringLiteral("Ordinary words come first, ") + QString(TEXT_SLICE_SIZE / 2, u'x')
                         + QStringLiteral(" and ordinary words follow it to the end.");
    // The screen comes first, so that the texts are wrapped to the panel's real width.
    show_viewer_screen();
    app()._show_left_text(text);
    app()._show_right_text(text);
    for (const char* name : {"left_text", "right_text"}) {
        const auto* view = widget<QPlainTextEdit>(name);
        ASSERT_TRUE(view);
        const std::vector<VisualLine> lines = visual_lines(view);
        // The run of x is long enough for over a hundred lines; far fewer would mean that it was
        // not broken to the panel's width.
        EXPECT_GT(lines.size(), 100U) << name;
        QString seen;
        for (const VisualLine& line : lines) {
            EXPECT_LE(line.width, view->viewport()->width()) << name << ": " << line.text.toStdString();
            // The first line has nothing before it to break from.
            if (!seen.isEmpty()) {
                EXPECT_TRUE(breaks_between_words_or_inside_the_run(seen, line.text)) << name << ": " << line.text.toStdString();
            }
            // Collecting the lines gives the next check all the text before it, and at the end
            // shows that wrapping lost or doubled no character.
            seen += line.text;
        }
        EXPECT_EQ(seen, text) << name;
    }
}

TEST_F(ViewerScreen, TextPanelsWrapWhereTheToolkitAloneWraps)
{
    // Ends in a space, so that repeats and the long runs join on at a word boundary.
    const QString prose = QStringLiteral("The lamplighter of Tarnwhistle climbs the hill at dusk and counts the "
                                         "lanterns twice, because the first count is always wrong. ");
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"prose", prose.repeated(6)},
        {"prose with a word wider than the panel", prose + QString(120, u'w') + u' ' + prose},
        {"a line of letters far wider than the panel amid prose", prose + QString(3000, u'x') + u' ' + prose},
    };
    show_viewer_screen();
    // An empty text brings the panel up, so that both ways of wrapping below work at the same
    // settled width.
    app()._show_left_text(QString());
    run_events_for(10);
    QPlainTextEdit* view = app().left_text;
    for (const auto& c : cases) {
        // Goes straight to the toolkit, past _show_left_text(), and so gives the lines to compare
        // with.
        view->setPlainText(c.text);
        const QStringList wrapped_alone = visual_line_texts(view);
        // A text that fits on a few lines would hardly test where they break.
        ASSERT_GT(wrapped_alone.size(), 3) << c.name;
        app()._show_left_text(c.text);
        // Hints are stripped from the lines, so a difference here means that a line ends at
        // another place in the text.
        EXPECT_EQ(visual_line_texts(view), wrapped_alone) << c.name;
    }
}

}  // namespace
