#include "tests/support/qt_printers.h"
#include "tests/support/viewer_test_support.h"

#include <QFrame>
#include <QLabel>

namespace {

const QString kUntouchedLabel = QString::fromUtf8("Episode \u2014 Page 0/0");

class PageRetry : public ViewerWindowTest {};

// A window manager that ignores size hints can keep the content area a strip for as long as the
// reader drags: every resize event puts the drawing off again.
TEST_F(PageRetry, ThousandsOfPutOffRendersLeaveOneRetryThatDrawsOnce)
{
    set_episode(QStringLiteral("Orvel 1"), {"1-1.png"});  // missing: each drawing logs its failure
    app().viewer_frame->show();
    app().content->resize(900, 40);
    for (int event = 0; event < 3000; ++event)
        app()._render_current_page();
    app().content->resize(900, 480);
    run_events_for(130);
    wait_for_pictures();
    const QStringList lines = new_log_lines();
    EXPECT_EQ(lines.size(), 2) << "one drawing, its two failure lines";
    EXPECT_EQ(app().page_label->text(), QString::fromUtf8("Orvel 1 \u2014 Page 1/1"));
}

TEST_F(PageRetry, NoRetryIsPendingWhileTheMenuIsShown)
{
    const struct {
        const char* name;
        bool viewer_shown_at_render;
    } cases[] = {
        {"put off in the viewer, then back to the menu", true},
        {"put off by a render while the menu is shown", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_episode(QStringLiteral("Extras"), {"a"});
        app().page_label->setText(kUntouchedLabel);
        app().content->resize(900, 40);
        if (c.viewer_shown_at_render)
            app().viewer_frame->show();
        app()._render_current_page();
        app().show_menu();
        app().content->resize(900, 480);
        run_events_for(130);
        EXPECT_EQ(app().page_label->text(), kUntouchedLabel);
    }
}

}  // namespace
