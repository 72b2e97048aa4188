/*
 * Turns a Windows executable held in memory into a flat list of resources, then decodes two kinds
 * of them: icon groups and version blocks. pe_resources finds the section table and the resource
 * directory from the headers, and ResourceTree walks down from there, using Sections where the
 * file gives a load address instead of an offset. Number reads go through one bounds-checked
 * function, so a table that runs past the end throws rather than reading stray memory.
 */
#include "tests/e2e/pe_resources.h"

#include <stdexcept>

namespace {

constexpr std::uint16_t kPe32Plus = 0x20b;
constexpr int kResourceDirectory = 2;
constexpr std::uint32_t kHighBit = 0x80000000u;

// Builds a little-endian number from its last byte down: 0b 02 gives 0x02, then 0x02 << 8 | 0x0b =
// 0x20b. The cast to unsigned char keeps bytes from 0x80 up from sign-extending over the higher
// bits. Some callers drop the result and want only the bounds check.
std::uint32_t read(const QByteArray& bytes, qsizetype at, int width)
{
    if (at < 0 || at + width > bytes.size())
        throw std::runtime_error("a table points outside the file");
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::uint16_t u16(const QByteArray& bytes, qsizetype at) { return static_cast<std::uint16_t>(read(bytes, at, 2)); }
std::uint32_t u32(const QByteArray& bytes, qsizetype at) { return read(bytes, at, 4); }

// The section table, to turn the addresses a loaded program would use into file offsets.
struct Sections {
    const QByteArray& file;
    qsizetype table = 0;
    int count = 0;

    qsizetype offset(std::uint32_t address) const
    {
        for (int i = 0; i < count; ++i) {
            const qsizetype header = table + 40 * i;
            // The length is the section's size in the file, not in memory, so an address in a
            // zero-filled tail is refused. With start 0x3000 and file position 0x1200, address
            // 0x3010 gives 0x1210.
            const std::uint32_t start = u32(file, header + 12), length = u32(file, header + 16);
            if (address >= start && address < start + length)
                return u32(file, header + 20) + (address - start);
        }
        throw std::runtime_error("an address outside every section");
    }
};

// Walks the three levels of the resource tree: type, name, language.
struct ResourceTree {
    const QByteArray& file;
    const Sections& sections;
    qsizetype root = 0;
    std::vector<PeResource> found;

    QString name_of(std::uint32_t entry_name) const
    {
        if ((entry_name & kHighBit) == 0)
            return QString::number(entry_name);
        const qsizetype at = root + (entry_name & ~kHighBit);
        const qsizetype length = u16(file, at);
        // fromUtf16 reads through a raw pointer with no bounds check, so the name's last unit is
        // checked first.
        read(file, at + 2 + 2 * length - 2, 2);
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(file.constData() + at + 2), length);
    }

    void walk(qsizetype directory, int level, PeResource path)
    {
        const int entries = u16(file, directory + 12) + u16(file, directory + 14);
        for (int i = 0; i < entries; ++i) {
            const qsizetype entry = directory + 16 + 8 * i;
            const std::uint32_t entry_name = u32(file, entry), target = u32(file, entry + 4);
            PeResource here = path;
            if (level == 0)
                here.type = static_cast<std::uint16_t>(entry_name);
            else if (level == 1)
                here.name = name_of(entry_name);
            // The high bit marks a subdirectory. Descending only above level 2 bounds the
            // recursion even if a directory points back to itself; entries that fit neither branch
            // are skipped.
            if ((target & kHighBit) != 0 && level < 2) {
                walk(root + (target & ~kHighBit), level + 1, here);
            } else if ((target & kHighBit) == 0 && level == 2) {
                // Directory offsets count from the root, but a data entry holds a load address,
                // which needs the section table.
                const qsizetype data = sections.offset(u32(file, root + target));
                const std::uint32_t size = u32(file, root + target + 4);
                read(file, data + size - 1, 1);
                here.data = file.mid(data, size);
                found.push_back(here);
            }
        }
    }
};

qsizetype aligned(qsizetype at)
{
    // Rounds up to a multiple of four: 5 becomes 8, and 8 stays 8.
    return (at + 3) & ~qsizetype(3);
}

// One node of a version resource and, below it, its children: a node of text type with a value is
// one of the version's texts.
void read_version_node(const QByteArray& version, qsizetype at, QMap<QString, QString>& texts)
{
    const qsizetype end = at + u16(version, at);
    const std::uint16_t value_length = u16(version, at + 2), type = u16(version, at + 4);
    qsizetype key_end = at + 6;
    while (u16(version, key_end) != 0)
        key_end += 2;
    const auto utf16 = [&](qsizetype from, qsizetype to) {
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(version.constData() + from), (to - from) / 2);
    };
    const qsizetype value = aligned(key_end + 2);
    // A text value's length counts UTF-16 units, a binary one's counts bytes.
    const qsizetype value_end = value + (type == 1 ? 2 * value_length : value_length);
    read(version, value_end - 1, 1);
    if (type == 1 && value_length > 0)
        texts.insert(utf16(at + 6, key_end), utf16(value, value_end).section(QChar(u'\0'), 0, 0));
    // Children start on four-byte boundaries counted from the start of the whole resource, so the
    // recursion passes offsets, not slices. A zero length would never advance the loop, hence the
    // throw.
    for (qsizetype child = aligned(value_end); child < end; child = aligned(child + u16(version, child))) {
        if (u16(version, child) == 0)
            throw std::runtime_error("an empty version node");
        read_version_node(version, child, texts);
    }
}

} // namespace

std::vector<PeResource> pe_resources(const QByteArray& executable)
{
    const qsizetype pe = u32(executable, 0x3c);
    if (!executable.startsWith("MZ") || executable.mid(pe, 4) != QByteArray("PE\0\0", 4))
        throw std::runtime_error("not a Windows executable");
    const qsizetype optional = pe + 24;
    // The data directories start later in the 64-bit header, whose address and size fields are
    // wider.
    const qsizetype directories = optional + (u16(executable, optional) == kPe32Plus ? 112 : 96);
    const Sections sections{executable, optional + u16(executable, pe + 20), u16(executable, pe + 6)};
    const std::uint32_t resources = u32(executable, directories + 8 * kResourceDirectory);
    if (resources == 0)
        return {};
    ResourceTree tree{executable, sections, sections.offset(resources), {}};
    tree.walk(tree.root, 0, {});
    return tree.found;
}

QByteArray pe_resource(const std::vector<PeResource>& resources, std::uint16_t type, const QString& name)
{
    for (const PeResource& resource : resources) {
        if (resource.type == type && resource.name == name)
            return resource.data;
    }
    return {};
}

std::vector<IconGroupEntry> icon_group_entries(const QByteArray& group)
{
    std::vector<IconGroupEntry> entries;
    const int count = u16(group, 4);
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = 6 + 14 * i;
        const int width = static_cast<int>(read(group, entry, 1));
        // The width is one byte, so 256 is stored as 0.
        entries.push_back({width == 0 ? 256 : width, u16(group, entry + 12)});
    }
    return entries;
}

QMap<QString, QString> version_strings(const QByteArray& version)
{
    QMap<QString, QString> texts;
    read_version_node(version, 0, texts);
    return texts;
}
