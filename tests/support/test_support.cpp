/*
 * Prepares folders in the states that tests need, and reads the requested display scale from the
 * environment.
 */
#include "tests/support/test_support.h"

#include "app/rules/base_dir.h"
#include "app/rules/constants.h"

#include <QString>

#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

void make_episode_folders(const fs::path& base)
{
    for (std::string_view name : FOLDERS)
        fs::create_directories(folder_in(base, name));
}

bool make_unlistable(const fs::path& folder)
{
    if (geteuid() == 0) {
        // The folder must go first, as a link cannot be created under a name that exists.
        fs::remove_all(folder);
        fs::create_directory_symlink("/proc/1/map_files", folder);
    } else {
        fs::permissions(folder, fs::perms::none);
    }
    // Opening the folder is the real test: an error means that the listing is refused.
    std::error_code ec;
    fs::directory_iterator probe(folder, ec);
    return static_cast<bool>(ec);
}

qreal requested_scale_factor()
{
    const QString factor = qEnvironmentVariable("QT_SCALE_FACTOR");
    return factor.isEmpty() ? 1.0 : factor.toDouble();
}
