#include "viewer/pictures/fitted_size.h"
#include "viewer/pictures/shrink/lanczos_shrink.h"
#include "viewer/pictures/png/png_chunks.h"
#include "viewer/pictures/png/png.h"

#include "tests/support/spng_reference.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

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

// Pixels libspng is asked for only up to this many: its output is allocated whole.
constexpr std::uint64_t MAX_COMPARED_PIXELS = 4u << 20;

// Refusals of ours that libspng need not share: the decoding budget; the chunk structure, checked
// whole before decoding, where libspng reads no further than the last row; pixel data that runs on
// past the picture; the CRCs of IEND and of IDAT chunks, which libspng leaves unchecked past the
// last row; and a second PLTE or tRNS, which libspng may let pass.
bool refused_on_purpose(PictureFailure::Kind kind, const std::uint8_t* data, std::size_t size)
{
    using Kind = PictureFailure::Kind;
    constexpr std::array<Kind, 4> kinds = {Kind::too_large, Kind::trailing_data, Kind::bad_crc, Kind::repeated_chunk};
    const auto read_at = [&](std::uint64_t offset, std::uint8_t* out, std::size_t length) {
        if (offset > size || length > size - offset)
            return false;
        std::copy_n(data + offset, length, out);
        return true;
    };
    return walk_png_chunks(read_at, size).failure || std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

struct Decoded {
    std::uint64_t pixels = 0;
    std::vector<std::uint8_t> rgba;
    PictureFailure failure;
    bool every_row = false;  // all rows came before any failure
};

// Our decoder's pixels in RGBA, each row also shrunk as a page would be; the stream inflated whole
// where `whole` says.
Decoded decode_and_shrink(const fs::path& file, const WholeInflateRule& whole)
{
    OpenedPng png = open_png(file);
    if (!png.decoder)
        return {0, {}, png.failure};
    PngDecoder& decoder = *png.decoder;
    const QSize picture(int(decoder.width()), int(decoder.height()));
    LanczosShrink shrink(picture, decoder.channels(), fitted_size(picture, {64, 64}));
    Decoded decoded{std::uint64_t(decoder.width()) * decoder.height(), {}, {}};
    const bool compared = decoded.pixels <= MAX_COMPARED_PIXELS;
    decoded.failure = decoder.for_each_row([&](const std::uint8_t* samples) {
        shrink.add_row(samples);
        if (compared)
            append_as_rgba(samples, decoder.width(), decoder.channels(), decoded.rgba);
    }, whole);
    decoded.every_row = compared && decoded.rgba.size() == decoded.pixels * 4;
    if (!decoded.failure)
        shrink.take_result();
    return decoded;
}

void disagree(const char* what, const std::string& ours, const std::string& theirs)
{
    std::fprintf(stderr, "decoders disagree: %s (ours: \"%s\", libspng: \"%s\")\n", what, ours.c_str(), theirs.c_str());
    std::abort();
}

void compare(const Decoded& ours, const std::uint8_t* data, std::size_t size)
{
    if (ours.pixels > MAX_COMPARED_PIXELS || (ours.failure && refused_on_purpose(ours.failure.kind, data, size)))
        return;
    const ReferencePixels theirs = spng_decode(data, size);
    const bool ours_whole = !ours.failure || ours.every_row;
    if (bool(ours.failure) == theirs.error.empty() && !(ours_whole && theirs.error.empty()))
        disagree("one decodes, one refuses", ours.failure.text(), theirs.error);
    if (ours_whole && theirs.error.empty() && ours.rgba != theirs.rgba)
        disagree("different pixels", {}, {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const ScratchFile scratch;
    const fs::path& file = scratch.holding(data, size);
    const Decoded streamed = decode_and_shrink(file, NEVER_WHOLE);
    // Inflated whole, the same rows before the same failure.
    const Decoded whole = decode_and_shrink(file, ALWAYS_WHOLE);
    if (whole.rgba != streamed.rgba || whole.failure.text() != streamed.failure.text()) {
        std::fprintf(stderr, "inflated whole and streamed disagree (whole: \"%s\", streamed: \"%s\")\n",
                     whole.failure.text().c_str(), streamed.failure.text().c_str());
        std::abort();
    }
    compare(streamed, data, size);
    return 0;
}
