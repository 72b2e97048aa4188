#include "app/widgets/text_view.h"

#include "app/widgets/text_feed.h"

#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

namespace {

// Copies and drags what its feed was given, without the paragraph ends that split long paragraphs.
// Aligns each paragraph on screen to its own direction's side.
class ReadOnlyTextView : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        align_paragraphs_on_screen();
        QPlainTextEdit::paintEvent(event);
    }

    // The view lays every paragraph out with the document's one alignment, whatever its
    // direction; set on a paragraph's own layout, another one holds for its drawing and for the
    // mouse until it is laid out again. The paragraph below the last one in sight is not laid out
    // to find where it starts.
    void align_paragraphs_on_screen()
    {
        const qreal bottom = viewport()->height();
        qreal top = blockBoundingGeometry(firstVisibleBlock()).translated(contentOffset()).top();
        for (QTextBlock block = firstVisibleBlock(); block.isValid() && top <= bottom; block = block.next()) {
            top += blockBoundingRect(block).height();
            QTextOption option = block.layout()->textOption();
            const Qt::Alignment side = block.textDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
            if (option.alignment() != side) {
                option.setAlignment(side);
                block.layout()->setTextOption(option);
            }
        }
    }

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
    // Each paragraph takes the direction of its first strong character.
    QTextOption option = view->document()->defaultTextOption();
    option.setTextDirection(Qt::LayoutDirectionAuto);
    view->document()->setDefaultTextOption(option);
    return view;
}

QScrollBar* make_linked_scroll_bar(QWidget* parent, QPlainTextEdit* view)
{
    auto* bar = new QScrollBar(Qt::Vertical, parent);
    QScrollBar* inner = view->verticalScrollBar();
    QObject::connect(inner, &QScrollBar::rangeChanged, bar, &QScrollBar::setRange);
    QObject::connect(inner, &QScrollBar::valueChanged, bar, &QScrollBar::setValue);
    // The two-way link does not run in circles, because a scroll bar emits valueChanged only when
    // its value really changes.
    QObject::connect(bar, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    // A page step has no change signal of its own, so it is copied whenever the range changes.
    QObject::connect(inner, &QScrollBar::rangeChanged, bar, [bar, inner] { bar->setPageStep(inner->pageStep()); });
    // The signals report later changes only, so the present state is copied once.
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
