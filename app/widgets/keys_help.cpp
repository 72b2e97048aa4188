#include "app/widgets/comic_viewer_app.h"

#include "app/rules/keys_and_mouse.h"

#include <QDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeySequence>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString text_of(std::string_view words) { return QString::fromUtf8(words.data(), qsizetype(words.size())); }

// The view wraps a cell's words only within the height its row is given, so each row of a long
// action asks for the lines its words take at the column's width.
void fit_rows_to_words(QTreeWidget* list, int action_width)
{
    const QFontMetrics metrics(list->font());
    for (int g = 0; g < list->topLevelItemCount(); ++g)
        for (int a = 0; a < list->topLevelItem(g)->childCount(); ++a) {
            QTreeWidgetItem* item = list->topLevelItem(g)->child(a);
            const QRect words = metrics.boundingRect(QRect(0, 0, action_width, 0), Qt::TextWordWrap, item->text(1));
            item->setSizeHint(1, QSize(action_width, words.height() + 4));
        }
}

QTreeWidget* make_keys_list(QWidget* parent, int width)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QStringLiteral("keys_list"));
    list->setAccessibleName(QStringLiteral("Keys and mouse"));
    list->setColumnCount(2);
    list->setHeaderLabels({QStringLiteral("Key or mouse"), QStringLiteral("What it does")});
    list->setWordWrap(true);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->header()->setStretchLastSection(true);
    for (const KeyActionGroup& group : keys_and_mouse()) {
        auto* heading = new QTreeWidgetItem(list, {text_of(group.name)});
        heading->setFirstColumnSpanned(true);
        QFont bold = heading->font(0);
        bold.setBold(true);
        heading->setFont(0, bold);
        for (const KeyAction& action : group.actions)
            new QTreeWidgetItem(heading, {text_of(action.keys), text_of(action.action)});
    }
    list->expandAll();
    list->resizeColumnToContents(0);
    // Room for the frame, the scroll bar and the cells' margins.
    fit_rows_to_words(list, width - list->columnWidth(0) - 60);
    return list;
}

}  // namespace

// Modal over the main window; F1 closes it as Escape does.
void ComicViewerApp::show_keys_help()
{
    if (!_viewer_shown())
        return;
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("keys_help"));
    dialog->setWindowTitle(QStringLiteral("Keys and mouse"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    constexpr int WIDTH = 820;
    dialog->resize(WIDTH, 600);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(make_keys_list(dialog, WIDTH));
    auto* close = new QShortcut(QKeySequence(Qt::Key_F1), dialog);
    connect(close, &QShortcut::activated, dialog, &QDialog::reject);
    dialog->open();
}
