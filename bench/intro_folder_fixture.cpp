/*
 * Saves ten seeded pictures under passing names and hard-links the numbered frames to them in
 * rotation, so frame 12 shows look 2.
 */
#include "bench/intro_folder_fixture.h"

#include <QColor>
#include <QRandomGenerator>
#include <QString>

namespace fs = std::filesystem;

namespace {

constexpr int LOOKS = 10;

fs::path numbered_png(const fs::path& folder, const char* stem, int number)
{
    return folder / QStringLiteral("%1%2.png").arg(QLatin1String(stem)).arg(number).toStdString();
}

}  // namespace

QImage sample_frame(int seed)
{
    QImage frame(320, 180, QImage::Format_RGBA8888);
    QRandomGenerator random(static_cast<quint32>(seed));
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const int ground = y > 120 ? 1 : 0;
            const int grain = static_cast<int>(random.bounded(12));
            frame.setPixelColor(x, y, ground ? QColor(60 + grain, 90 + grain, 30, 255)
                                             : QColor(40 + y / 2, 80 + y / 3, 200 - grain, x < 4 ? 128 : 255));
        }
    }
    return frame;
}

fs::path frame_path(const fs::path& folder, int index)
{
    // Numbers stay four digits wide up to index 8999; index 9000 gives frame10000.png, which as
    // plain text sorts before frame1001.png.
    return numbered_png(folder, "frame", 1000 + index);
}

void write_frames(const fs::path& folder, int count)
{
    fs::create_directory(folder);
    for (int i = 0; i < LOOKS; ++i)
        sample_frame(i).save(QString::fromStdString(numbered_png(folder, "look", i).string()), "PNG");
    for (int i = 0; i < count; ++i)
        fs::create_hard_link(numbered_png(folder, "look", i % LOOKS), frame_path(folder, i));
    // Removing a look's name drops only one link, and the data stays while a frame still links to
    // it; with fewer than ten frames the unused looks vanish altogether.
    for (int i = 0; i < LOOKS; ++i)
        fs::remove(numbered_png(folder, "look", i));
}
