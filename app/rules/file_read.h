#pragma once

#include "app/platform/regular_file.h"

#include <QByteArray>
#include <QString>

#include <optional>

struct FileBytes {
    std::optional<QByteArray> bytes;  // none when reading failed
    bool cut = false;                 // the file went on beyond the limit
    QString error;                    // the failure's own description when there are no bytes
};

// Reads the open file from its start up to `limit` bytes.
FileBytes read_at_most(const RegularFile& file, qsizetype limit);
