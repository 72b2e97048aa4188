#include "app/widgets/comic_viewer_app.h"

#include "app/rules/log_echo.h"
#include "app/rules/log_line.h"
#include "app/rules/text_slices.h"
#include "app/widgets/event_hook.h"
#include "app/widgets/fonts.h"
#include "app/widgets/text_view.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace {

// The view lays out a paragraph whole, a line of megabytes for a good part of a second, but only
// the paragraphs it shows: a line longer than a slice goes in as pieces, each a paragraph of the
// view's own, ending where the line could wrap anyway.
QString as_shown_in_log_window(const QString& line)
{
    if (line.size() <= TEXT_SLICE_SIZE)
        return line + QLatin1Char('\n');
    QString pieces;
    pieces.reserve(line.size() + line.size() / TEXT_SLICE_SIZE + 1);
    for (qsizetype from = 0; from < line.size();) {
        const qsizetype end = slice_end(line, from);
        pieces += QStringView(line).sliced(from, end - from);
        pieces += QLatin1Char('\n');
        from = end;
    }
    return pieces;
}

}  // namespace

void ComicViewerApp::log(const QString& msg)
{
    const QString line = as_one_log_line(msg);
    log_messages.append(line);
    _stdout_echo->write_line(line.toStdString());
    if (log_text_widget)
        append_and_scroll_to_end(log_text_widget, as_shown_in_log_window(line));
}

void ComicViewerApp::show_log_window()
{
    if (log_window) {
        log_window->raise();
        log_window->activateWindow();
        return;
    }
    auto* window = new QWidget(this, Qt::Window);
    window->setObjectName(QStringLiteral("log_window"));
    window->setWindowTitle(QStringLiteral("TNWL Viewer Log"));
    window->resize(700, 400);
    auto* text = make_read_only_text_view(window, QFont(QString::fromLatin1(MONOSPACE_FONT_FAMILY), 9));
    text->setObjectName(QStringLiteral("log_text"));
    auto* scroll = make_linked_scroll_bar(window, text);
    scroll->setObjectName(QStringLiteral("log_scroll"));
    auto* layout = new QHBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(text, 1);
    layout->addWidget(scroll);
    log_window = window;
    log_text_widget = text;

    QString history;
    for (const QString& line : std::as_const(log_messages))
        history += as_shown_in_log_window(line);
    append_and_scroll_to_end(text, history);
    new EventHook(window, {QEvent::Close}, [this] { on_close(); });
    window->show();
}

void ComicViewerApp::on_close()
{
    // deleteLater() leaves the window alive until the event loop gets to it, so the text pointer
    // is cleared by hand to keep log() from writing to a view that is closing.
    log_text_widget = nullptr;
    if (log_window)
        log_window->deleteLater();
}
