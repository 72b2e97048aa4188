#include "viewer/image_reader.h"

#include <QCoreApplication>
#include <vips/vips8>

#include <algorithm>
#include <stdexcept>
#include <string>

void ensure_image_reader_started()
{
    static bool started = false;
    if (started)
        return;
    // vips looks for its data beside the program; any name will do when there is no application.
    const QByteArray program = QCoreApplication::instance() ? QCoreApplication::applicationFilePath().toLocal8Bit()
                                                            : QByteArray();
    if (VIPS_INIT(program.isEmpty() ? "tarnwhistle-orvel-viewer" : program.constData()) != 0) {
        std::string reason = vips_error_buffer();
        std::replace(reason.begin(), reason.end(), '\n', ' ');
        vips_error_clear();
        throw std::runtime_error("the image reader failed to start: " + reason);
    }
    // vips 8.14's operation cache hands back the old picture of a file changed on disk (it knows
    // a load by its file name only), and would pin large pictures in memory besides.
    vips_cache_set_max(0);
    started = true;
}
