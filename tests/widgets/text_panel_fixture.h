#pragma once

#include "app/widgets/fonts.h"
#include "app/widgets/text_view.h"

#include <QPlainTextEdit>
#include <QWidget>
#include <gtest/gtest.h>

// A text panel's view, as wide as the viewer makes it, on screen.
class TextPanelTest : public ::testing::Test {
protected:
    TextPanelTest() : view_(make_read_only_text_view(&panel_, QFont(QString::fromLatin1(UI_FONT_FAMILY), 10)))
    {
        view_->resize(320, 600);
        panel_.resize(340, 620);
        panel_.show();
    }

    QWidget panel_;
    QPlainTextEdit* view_;
};
