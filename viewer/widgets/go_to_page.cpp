/*
 * Asks for a page number and turns to that page if the dialog is accepted. The helper builds the
 * form, and show_go_to_page connects its result and opens it without waiting for the answer.
 */
#include "app/widgets/comic_viewer_app.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

namespace {

QDialog* make_go_to_page_dialog(QWidget* parent, int count, int current)
{
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("go_to_page"));
    dialog->setWindowTitle(QStringLiteral("Go to page"));
    // The dialog is deleted once closed, so each call builds a new one.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* spin = new QSpinBox(dialog);
    spin->setObjectName(QStringLiteral("page_spin"));
    // Needs a count of at least 1, which the caller's test for empty pages ensures.
    spin->setRange(1, count);
    // Pages are shown from 1 but indexed from 0: index 4 of 20 reads "5 of 20", and acceptance
    // takes the 1 off again.
    spin->setValue(current + 1);
    spin->setSuffix(QStringLiteral(" of %1").arg(count));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    auto* form = new QFormLayout(dialog);
    form->addRow(QStringLiteral("Page:"), spin);
    form->addRow(buttons);
    spin->selectAll();
    return dialog;
}

}  // namespace

// Modal over the main window, so no other key reaches the viewer while it is open.
void ComicViewerApp::show_go_to_page()
{
    if (!_viewer_shown() || pages.empty())
        return;
    QDialog* dialog = make_go_to_page_dialog(this, int(pages.size()), page_index);
    // Found by the object name given in the helper, so the two strings must stay the same.
    auto* spin = dialog->findChild<QSpinBox*>(QStringLiteral("page_spin"));
    connect(dialog, &QDialog::accepted, this, [this, spin] { _go_to_page(spin->value() - 1); });
    dialog->open();
}
