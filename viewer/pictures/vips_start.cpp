#include "viewer/pictures/vips_start.h"

#include <vips/vips8>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

void start_vips()
{
    // The name only helps vips guess its install folder, and the system's vips knows its own; the
    // program's real path is not asked for, since this may run on any thread.
    if (VIPS_INIT("tarnwhistle-orvel-viewer") != 0) {
        std::string reason = vips_error_buffer();
        std::replace(reason.begin(), reason.end(), '\n', ' ');
        vips_error_clear();
        throw std::runtime_error("the image reader failed to start: " + reason);
    }
    // vips 8.14's operation cache hands back the old picture of a file changed on disk (it knows
    // a load by its file name only), and would pin large pictures in memory besides.
    vips_cache_set_max(0);
}

}  // namespace

void ensure_vips_started()
{
    // A start that failed is tried again by the next call.
    static const bool started = (start_vips(), true);
    (void)started;
}
