#include "app/widgets/message_box.h"

#include "app/widgets/text_view.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>

#include <algorithm>
#include <climits>

namespace {

// About the width a message box gives its text before it wraps.
constexpr int TEXT_WIDTH = 500;

QRect available_screen(const QWidget* parent)
{
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    return screen->availableGeometry();
}

// Half the screen is left for the title bar, the icon, the button and the window frame. Each line
// takes a line's height at least: a text with more lines than fit is too tall without laying it
// out, which takes a quarter of a second for a hundred thousand lines.
bool too_tall(const QLabel& label, const QString& text, const QRect& screen)
{
    const QFontMetrics metrics(label.font());
    const int room = screen.height() / 2;
    if ((text.count(u'\n') + 1) * qint64(std::min(metrics.height(), metrics.lineSpacing())) > room)
        return true;
    return metrics.boundingRect(QRect(0, 0, TEXT_WIDTH, INT_MAX), Qt::TextWordWrap, text).height() > room;
}

// The box's label is swapped for a read-only view of the same text, in the label's place.
void put_text_in_scrolling_view(QMessageBox& box, QLabel& label, const QString& text, const QRect& screen)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    int row = 0, column = 0, row_span = 1, column_span = 1;
    grid->getItemPosition(grid->indexOf(&label), &row, &column, &row_span, &column_span);
    label.hide();
    auto* view = make_read_only_text_view(&box, label.font());
    view->setObjectName(QStringLiteral("message_text"));
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    replace_text(view, text);
    view->setMinimumSize(std::min(TEXT_WIDTH, screen.width() / 3), screen.height() / 2);
    grid->addWidget(view, row, column, row_span, column_span);
}

}  // namespace

void show_message_box(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setDefaultButton(QMessageBox::Ok);
    const QRect screen = available_screen(parent);
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label && too_tall(*label, text, screen))
        put_text_in_scrolling_view(box, *label, text, screen);
    box.exec();
}
