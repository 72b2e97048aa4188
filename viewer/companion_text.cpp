/*
 * Loads a text file beside the pages as a QString with LF line ends: load_text_file checks the
 * path, reads all bytes, decodes them and then unifies the line ends. A missing or unreadable file
 * gives no value, while an empty file gives an empty string.
 */
#include "viewer/companion_text.h"

#include "viewer/episode_scan.h"

#include <QByteArray>
#include <QStringDecoder>

#include <array>
#include <cstdio>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace {

using FileHandle = std::unique_ptr<std::FILE, decltype(&std::fclose)>;

std::optional<QByteArray> read_whole_file(const fs::path& path)
{
    const FileHandle file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return std::nullopt;
    QByteArray bytes;
    std::array<char, 64 * 1024> chunk{};
    while (const std::size_t count = std::fread(chunk.data(), 1, chunk.size(), file.get()))
        bytes.append(chunk.data(), static_cast<qsizetype>(count));
    // fread returns 0 both at the end and on failure; without this test a half-read file would
    // pass as complete.
    if (std::ferror(file.get()))
        return std::nullopt;
    return bytes;
}

// Strict UTF-8 for the whole file, else Latin-1 for the whole file; a leading BOM stays as U+FEFF.
QString decode_text(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8,
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

QString with_lf_line_ends(QString text)
{
    // Pairs go first, or each CRLF would turn into two line ends.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

}  // namespace

bool is_regular_file_at(const fs::path& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::optional<QString> load_text_file(const fs::path& folder_path, const std::string& txtname)
{
    const fs::path path = folder_path / txtname;
    // Checked before opening, since fopen on a named pipe could wait for a writer.
    if (!is_regular_file_at(path))
        return std::nullopt;
    const std::optional<QByteArray> bytes = read_whole_file(path);
    if (!bytes)
        return std::nullopt;
    return with_lf_line_ends(decode_text(*bytes));
}
