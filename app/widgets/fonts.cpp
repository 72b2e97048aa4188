#include "app/widgets/fonts.h"

#include <QFont>

void install_font_substitutes()
{
    // Open Sans is a humanist sans of Segoe UI's proportions; Inconsolata was drawn after Consolas.
    // A substitute is only tried after the family itself, so a machine that has it keeps it.
    QFont::insertSubstitution(QString::fromLatin1(UI_FONT_FAMILY), QString::fromLatin1(UI_FONT_SUBSTITUTE));
    QFont::insertSubstitution(QString::fromLatin1(MONOSPACE_FONT_FAMILY),
                              QString::fromLatin1(MONOSPACE_FONT_SUBSTITUTE));
}
