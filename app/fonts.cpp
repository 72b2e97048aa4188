#include "app/fonts.h"

#include <QFont>

void install_font_substitutes()
{
    // Open Sans is a humanist sans of Segoe UI's proportions; Inconsolata was drawn after Consolas.
    // A substitute is only tried after the family itself, so a machine that has it keeps it.
    QFont::insertSubstitution(QStringLiteral("Segoe UI"), QStringLiteral("Open Sans"));
    QFont::insertSubstitution(QStringLiteral("Consolas"), QStringLiteral("Inconsolata"));
}
