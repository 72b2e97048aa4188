#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <cstdint>
#include <vector>

// The resources of a Windows executable, read from its resource section the way Windows finds
// them, so that a test can see an installed program's icon, version and manifest. A file that is
// no executable, or whose tables point outside it, throws std::runtime_error.

struct PeResource {
    std::uint16_t type = 0;
    QString name;  // a resource's own name, or its number in decimal
    QByteArray data;
};

std::vector<PeResource> pe_resources(const QByteArray& executable);

// The first resource of `type` with `name`, or an empty one.
QByteArray pe_resource(const std::vector<PeResource>& resources, std::uint16_t type, const QString& name);

// An icon group's images: each one's size in pixels and the number of its icon resource.
struct IconGroupEntry {
    int size = 0;
    std::uint16_t icon_id = 0;
};
std::vector<IconGroupEntry> icon_group_entries(const QByteArray& group);

// A version resource's texts, such as "ProductVersion", from every string table it holds.
QMap<QString, QString> version_strings(const QByteArray& version);
