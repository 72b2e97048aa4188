/*
 * Builds the menu screen from top to bottom: a heading, one button per episode on offer, a log
 * button and a note on folders and file naming. The episode list and the note are both worked out
 * from the base folder while the frame is built, so folders that appear later do not change the
 * buttons. After that, clicks lead to open_folder or show_log_window.
 */
#include "app/widgets/comic_viewer_app.h"

#include "app/rules/base_dir.h"
#include "app/rules/constants.h"
#include "app/rules/file_names.h"
#include "app/widgets/fonts.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace fs = std::filesystem;

namespace {

// Each widget's pads above and below it. A layout puts one spacing between two neighbours, so
// theirs add up there.
constexpr int HEADING_ABOVE = 20;
constexpr int HEADING_BELOW = 10;
constexpr int BUTTON_BOX_PAD_Y = 10;
constexpr int BUTTON_BOX_PAD_X = 20;
constexpr int EPISODE_BUTTON_PAD_Y = 4;
constexpr int LOG_BUTTON_ABOVE = 4;
constexpr int LOG_BUTTON_BELOW = 2;
constexpr int HELP_NOTE_ABOVE = 8;
constexpr int HELP_NOTE_BELOW = 6;
constexpr int HELP_NOTE_PAD_X = 10;

// The episodes on offer: the existing episode folders, or all of them when none exists.
QStringList episodes_on_offer(const fs::path& base)
{
    QStringList all, existing;
    std::error_code ec;
    for (std::string_view name : FOLDERS) {
        all << QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
        // With an error code given, a folder that cannot be examined counts as missing instead of
        // throwing.
        if (fs::is_directory(folder_in(base, name), ec))
            existing << all.last();
    }
    // One existing folder is enough to hide the names of the missing ones.
    return existing.isEmpty() ? all : existing;
}

QString help_note_text(const fs::path& base)
{
    const QString lines[] = {
        QStringLiteral("Looking for folders in:"),
        display_path(base),
        QString(),
        QStringLiteral("Orvel 1–3:"),
        QStringLiteral("  PNG naming: '1-1.png', '1-3.png', '2-1.png', ... (second number must be odd)"),
        QStringLiteral("  Each image = 2 panels (page N and N+1)."),
        QStringLiteral("  Text files:"),
        QStringLiteral("    1-1.txt  -> left side (page N)"),
        QStringLiteral("    1-2.txt  -> right side (page N+1) for image 1-1.png."),
        QString(),
        QStringLiteral("Extras:"),
        QStringLiteral("  Any PNG name is allowed. Optional 'name.txt' appears on the left."),
    };
    QString text;
    for (const QString& line : lines)
        text += line + QLatin1Char('\n');
    return text;
}

}  // namespace

// The central widget must be set beforehand, as it becomes the frame's parent.
void ComicViewerApp::_build_menu_frame()
{
    menu_frame = new QFrame(centralWidget());
    menu_frame->setObjectName(QStringLiteral("menu_frame"));
    // Hidden explicitly, the frame does not appear along with its parent, and isHidden() tells
    // whether the menu is up.
    menu_frame->hide();
    auto* layout = new QVBoxLayout(menu_frame);
    // The layout adds no margins or spacing of its own, so the gaps come only from the addSpacing
    // calls below.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* heading = new QLabel(QStringLiteral("Tarnwhistle Orvel — Choose episode"), menu_frame);
    heading->setObjectName(QStringLiteral("menu_heading"));
    heading->setFont(QFont(QString::fromLatin1(UI_FONT_FAMILY), 18));
    layout->addSpacing(HEADING_ABOVE);
    layout->addWidget(heading, 0, Qt::AlignHCenter);
    // The heading's lower pad and the box's upper one add up: 10 + 10 = 20 pixels.
    layout->addSpacing(HEADING_BELOW + BUTTON_BOX_PAD_Y);

    auto* button_box = new QFrame(menu_frame);
    button_box->setObjectName(QStringLiteral("menu_button_box"));
    auto* buttons = new QVBoxLayout(button_box);
    buttons->setContentsMargins(BUTTON_BOX_PAD_X, EPISODE_BUTTON_PAD_Y, BUTTON_BOX_PAD_X, EPISODE_BUTTON_PAD_Y);
    // Neighbouring buttons stand 4 + 4 = 8 pixels apart, while the margins leave 4 above the first
    // and below the last.
    buttons->setSpacing(EPISODE_BUTTON_PAD_Y + EPISODE_BUTTON_PAD_Y);
    for (const QString& name : episodes_on_offer(base)) {
        auto* button = new QPushButton(name, button_box);
        button->setObjectName(QStringLiteral("episode_button_%1").arg(name));
        // The name is captured by value, since the loop variable is gone by the time of a click.
        connect(button, &QPushButton::clicked, this, [this, name] { open_folder(name); });
        buttons->addWidget(button);
    }
    // Without an alignment the box takes the full width, unlike the centred widgets around it.
    layout->addWidget(button_box);
    layout->addSpacing(BUTTON_BOX_PAD_Y + LOG_BUTTON_ABOVE);

    auto* log_button = new QPushButton(QStringLiteral("Show log"), menu_frame);
    log_button->setObjectName(QStringLiteral("show_log_btn"));
    connect(log_button, &QPushButton::clicked, this, &ComicViewerApp::show_log_window);
    layout->addWidget(log_button, 0, Qt::AlignHCenter);
    layout->addSpacing(LOG_BUTTON_BELOW + HELP_NOTE_ABOVE);

    auto* help = new QLabel(help_note_text(base), menu_frame);
    help->setObjectName(QStringLiteral("help_note"));
    help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // By default a label guesses the format from its content, and a path may hold characters that
    // look like markup.
    help->setTextFormat(Qt::PlainText);
    help->setWordWrap(false);
    help->setContentsMargins(HELP_NOTE_PAD_X, 0, HELP_NOTE_PAD_X, 0);
    layout->addWidget(help, 0, Qt::AlignHCenter);
    layout->addSpacing(HELP_NOTE_BELOW);
    // The stretch takes the height left over, which keeps everything else together at the top.
    layout->addStretch(1);
}
