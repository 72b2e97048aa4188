#include "app/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

void install_font_substitutes()
{
    // Open Sans is a humanist sans of Segoe UI's proportions; Inconsolata was drawn after Consolas.
    // Only where the original family is absent, so a machine that has it keeps it.
    const std::pair<const char*, const char*> substitutes[] = {{"Segoe UI", "Open Sans"}, {"Consolas", "Inconsolata"}};
    const QStringList installed = QFontDatabase::families();
    for (const auto& [wanted, stand_in] : substitutes) {
        if (!installed.contains(QString::fromLatin1(wanted)))
            QFont::insertSubstitution(QString::fromLatin1(wanted), QString::fromLatin1(stand_in));
    }
}
