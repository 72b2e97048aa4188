#include "viewer/pictures/fitted_size.h"
#include "viewer/pictures/lanczos_shrink.h"
#include "viewer/pictures/png_source.h"
#include "viewer/pictures/vips_start.h"

#include <vips/vips8>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;
using vips::VImage;

namespace {

// Pages are read from files, so each input goes through a file: opening, the chunk walk, the
// decoder and the shrink all see it as a page on disk.
class ScratchFile {
public:
    ScratchFile() : path_(fs::temp_directory_path() / ("tnwl-png-load-fuzz-" + std::to_string(::getpid()) + ".png")) {}
    ~ScratchFile() { fs::remove(path_); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const fs::path& holding(const std::uint8_t* data, std::size_t size) const
    {
        std::ofstream(path_, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
        return path_;
    }

private:
    fs::path path_;
};

void show_shrunk(const fs::path& file)
{
    const VImage png = open_png(file);
    const QSize picture(png.width(), png.height());
    LanczosShrink shrink(picture, png.bands(), fitted_size(picture, {64, 64}));
    for_each_row(png, [&](const std::uint8_t* samples) { shrink.add_row(samples); });
    shrink.take_result();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const ScratchFile scratch;
    ensure_vips_started();
    try {
        show_shrunk(scratch.holding(data, size));
    } catch (const vips::VError&) {
    } catch (const std::runtime_error&) {
    }
    vips_error_clear();
    return 0;
}
