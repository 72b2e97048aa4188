#include "app/widgets/comic_viewer_app.h"

#include "app/rules/keys_and_mouse.h"

#include <QDialog>
#include <QHeaderView>
#include <QKeySequence>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString text_of(std::string_view words) { return QString::fromUtf8(words.data(), qsizetype(words.size())); }

QTreeWidget* make_keys_list(QWidget* parent)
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
    dialog->resize(820, 560);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(make_keys_list(dialog));
    auto* close = new QShortcut(QKeySequence(Qt::Key_F1), dialog);
    connect(close, &QShortcut::activated, dialog, &QDialog::reject);
    dialog->open();
}
