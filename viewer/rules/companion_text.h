#pragma once

#include "app/platform/regular_file.h"
#include "app/rules/constants.h"

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <optional>
#include <string>

// Companion texts are read no further than this. A page's text is a few kilobytes and a whole
// novel about one megabyte, so no real text comes near; yet it bounds the memory and the layout
// time a huge or endless file can cost, at about a second of layout in the worst case.
inline constexpr qsizetype TEXT_READ_LIMIT = 4 * qsizetype(MIB);

// Ends a text that was cut at TEXT_READ_LIMIT.
inline const QString TEXT_CUT_NOTICE =
    QStringLiteral("\n\n[Text cut: the file is larger than %1]").arg(QString::fromStdString(mib_text(TEXT_READ_LIMIT)));

// UTF-16 after its byte-order mark (FF FE or FE FF) where all the rest decodes as such, the mark
// itself dropped; else strict UTF-8 for all the bytes, else Latin-1 for all of them. A leading
// UTF-8 BOM stays as U+FEFF. Line ends become LF. Bytes `cut` at the limit lose a character split there and get the notice.
QString decode_companion_text(const QByteArray& bytes, bool cut);

struct CompanionTextRead {
    std::optional<QString> text;
    std::optional<FileIdentity> identity;  // of the file as it was read; none when nothing was
};

// Reads a companion text at most TEXT_READ_LIMIT bytes far, without blocking on what is not a
// regular file.
CompanionTextRead read_companion_text(const std::filesystem::path& path);

// The text of a companion file, or none when it is missing, is not a regular file or cannot be
// read. Never throws and never blocks.
std::optional<QString> load_text_file(const std::filesystem::path& folder_path, const std::string& txtname);
