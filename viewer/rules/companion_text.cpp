#include "viewer/rules/companion_text.h"

#include "app/platform/native_names.h"
#include "app/platform/utf8_sequence.h"
#include "app/rules/file_read.h"

#include <QStringDecoder>

namespace fs = std::filesystem;

namespace {

// A cut can split the last character; only that unfinished sequence is dropped, so that it
// neither shows as Latin-1 nor turns the whole text into Latin-1.
QByteArrayView without_split_character(QByteArrayView bytes)
{
    qsizetype start = bytes.size();
    // Steps back over at most three continuation bytes to find the lead. For a text ending in E2
    // 82, the lead E2 wants three bytes but has two, so both go; a complete E2 82 AC stays.
    while (start > 0 && bytes.size() - start < 3 && is_utf8_continuation(static_cast<unsigned char>(bytes[start - 1])))
        --start;
    if (start == 0)
        return bytes;
    const qsizetype lead = start - 1;
    const auto wanted = qsizetype(utf8_lead_length(static_cast<unsigned char>(bytes[lead])));
    return wanted > bytes.size() - lead ? bytes.first(lead) : bytes;
}

QString decode_strictly_else_latin1(QByteArrayView bytes, QByteArrayView whole)
{
    // Stateless makes an incomplete sequence at the end count as an error instead of being held
    // for a later call.
    QStringDecoder utf8(QStringConverter::Utf8,
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(whole) : text;
}

// Only a byte-order mark tells UTF-16 from other bytes; without one, or with a lone surrogate or an
// odd byte after it, the text is not UTF-16. A cut may split the last character: it is dropped.
std::optional<QString> decode_utf16_after_bom(QByteArrayView bytes, bool cut)
{
    const bool little = bytes.startsWith("\xff\xfe");
    if (!little && !bytes.startsWith("\xfe\xff"))
        return std::nullopt;
    QByteArrayView units = bytes.sliced(2);
    if (cut)
        units.chop(units.size() % 2);
    if (units.size() % 2 != 0)
        return std::nullopt;
    QStringDecoder utf16(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE, QStringConverter::Flag::Stateless);
    QString text = utf16.decode(units);
    if (cut && !text.isEmpty() && text.back().isHighSurrogate())
        text.chop(1);
    if (utf16.hasError() || !QStringView(text).isValidUtf16())
        return std::nullopt;
    return text;
}

QString with_lf_line_ends(QString text)
{
    // Pairs go first, or each CRLF would become two line ends.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

}  // namespace

QString decode_companion_text(const QByteArray& bytes, bool cut)
{
    std::optional<QString> decoded = decode_utf16_after_bom(bytes, cut);
    if (!decoded)
        decoded = decode_strictly_else_latin1(cut ? without_split_character(bytes) : QByteArrayView(bytes), bytes);
    QString text = with_lf_line_ends(std::move(*decoded));
    if (cut)
        text += TEXT_CUT_NOTICE;
    return text;
}

CompanionTextRead read_companion_text(const fs::path& path)
{
    const OpenedFile opened = open_regular_file(path);
    if (!opened.file)
        return {};
    const FileBytes read = read_at_most(*opened.file, TEXT_READ_LIMIT);
    if (!read.bytes)
        return {};
    return {decode_companion_text(*read.bytes, read.cut), opened.file->identity()};
}

std::optional<QString> load_text_file(const fs::path& folder_path, const std::string& txtname)
{
    return read_companion_text(path_in(folder_path, txtname)).text;
}
