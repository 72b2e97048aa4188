#include "app/widgets/text_view.h"

#include "app/widgets/text_feed.h"

#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

namespace {

// Copies and drags what its feed was given, without the paragraph ends that split long paragraphs.
class ReadOnlyTextView : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    QMimeData* createMimeDataFromSelection() const override
    {
        const TextFeed* feed = TextFeed::find(this);
        if (!feed)
            return QPlainTextEdit::createMimeDataFromSelection();
        auto* data = new QMimeData;
        data->setText(feed->copied(textCursor().selectionStart(), textCursor().selectionEnd()));
        return data;
    }
};

}  // namespace

QPlainTextEdit* make_read_only_text_view(QWidget* parent, const QFont& font)
{
    auto* view = new ReadOnlyTextView(parent);
    view->setFont(font);
    view->setReadOnly(true);
    view->setTextInteractionFlags(Qt::TextSelectableByMouse);
    view->setFocusPolicy(Qt::ClickFocus);
    view->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Each paragraph takes the direction of its first strong character, and a leading alignment.
    QTextOption option = view->document()->defaultTextOption();
    option.setTextDirection(Qt::LayoutDirectionAuto);
    option.setAlignment(Qt::AlignLeading);
    view->document()->setDefaultTextOption(option);
    return view;
}

QScrollBar* make_linked_scroll_bar(QWidget* parent, QPlainTextEdit* view)
{
    auto* bar = new QScrollBar(Qt::Vertical, parent);
    QScrollBar* inner = view->verticalScrollBar();
    QObject::connect(inner, &QScrollBar::rangeChanged, bar, &QScrollBar::setRange);
    QObject::connect(inner, &QScrollBar::valueChanged, bar, &QScrollBar::setValue);
    QObject::connect(bar, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    QObject::connect(inner, &QScrollBar::rangeChanged, bar, [bar, inner] { bar->setPageStep(inner->pageStep()); });
    bar->setRange(inner->minimum(), inner->maximum());
    bar->setPageStep(inner->pageStep());
    return bar;
}

void replace_text(QPlainTextEdit* view, const QString& text)
{
    TextFeed::of(view).show(text);
}

void append_and_scroll_to_end(QPlainTextEdit* view, const QString& text)
{
    QTextCursor cursor(view->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
}
