/*
 * Builds large companion texts by repeating short pieces up to a size limit, so that each call
 * gives the same text.
 */
#include "tests/support/hostile_texts.h"

#include "viewer/rules/companion_text.h"

namespace {

constexpr qsizetype TEXT_BYTES = 200 * 1024;

// `piece` repeated to about TEXT_BYTES in UTF-8.
QString repeated_to_size(const QString& piece)
{
    // Divides by the piece's UTF-8 size, not its QString length, so that mixed scripts come out as
    // large in bytes as plain letters. The piece must not be empty.
    return piece.repeated(TEXT_BYTES / piece.toUtf8().size());
}

}  // namespace

std::vector<HostileText> hostile_texts()
{
    return {
        {"letters", repeated_to_size(QStringLiteral("abcdefghijklmnopqrstuvwxyz"))},
        {"digits", repeated_to_size(QStringLiteral("0123456789"))},
        {"nul", QString(TEXT_BYTES, QChar(0))},
        {"short_lines", QStringLiteral("short line\n").repeated(100000)},
        {"mixed_scripts", repeated_to_size(QStringLiteral("Orvel\u039f\u03c1\u03b2\u03b5\u03bb\u0623\u0648\u0631\u0641\u0644"
                                                            "\u5965\u7ef4\u5c14\U0001F989"))},
    };
}

QString longest_line()
{
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    // The division rounds down, so the line stays within the limit by fewer than 26 characters.
    return letters.repeated(TEXT_READ_LIMIT / letters.size());
}

QString ordinary_text()
{
    QString text;
    // Every 80th word, starting with number 79, ends its line.
    for (int word = 0; text.size() < TEXT_BYTES; ++word)
        text += word % 80 == 79 ? QStringLiteral("words\n") : QStringLiteral("words ");
    return text;
}
