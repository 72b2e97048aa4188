/*
 * Puts picture failures into words: a fixed text for each kind, followed by the detail when there
 * is one, and a shared wording for where a chunk lies.
 */
#include "viewer/pictures/png/picture_failure.h"

// The texts are string literals, so the pointer stays valid and is not to be freed.
const char* failure_text(PictureFailure::Kind kind)
{
    using Kind = PictureFailure::Kind;
    // Without a default case, a compiler that warns about unhandled enumerators can point out a
    // new kind that has no text; values outside the enum reach the return below.
    switch (kind) {
    case Kind::none: return "no failure";
    case Kind::unreadable: return "cannot read the file";
    case Kind::not_png: return "not a PNG file";
    case Kind::truncated: return "the file ends early";
    case Kind::bad_chunk: return "malformed chunk";
    case Kind::bad_header: return "bad header (IHDR)";
    case Kind::bad_palette: return "bad palette (PLTE)";
    case Kind::missing_palette: return "a palette picture without a palette (PLTE)";
    case Kind::bad_transparency: return "bad transparency (tRNS)";
    case Kind::missing_pixel_data: return "no pixel data (IDAT)";
    case Kind::bad_crc: return "bad CRC";
    case Kind::bad_zlib_header: return "bad zlib header in the pixel data";
    case Kind::bad_deflate: return "bad deflate stream in the pixel data";
    case Kind::bad_checksum: return "bad Adler-32 checksum of the pixel data";
    case Kind::bad_filter: return "unknown row filter type";
    case Kind::repeated_chunk: return "a chunk that may come once comes again";
    case Kind::trailing_data: return "the pixel data runs on past the picture";
    case Kind::unsupported: return "unsupported PNG feature";
    case Kind::too_large: return "too large";
    case Kind::off_the_page: return "the zoomed region lies outside the page";
    case Kind::out_of_memory: return "not enough memory";
    case Kind::out_of_resources: return "the system refused a resource";
    case Kind::stopped: return "stopped";
    }
    return "unknown failure";
}

std::string PictureFailure::text() const
{
    std::string text = failure_text(kind);
    // Kind truncated with the detail "inside the chunk at byte 40" gives "the file ends early:
    // inside the chunk at byte 40".
    if (!detail.empty())
        text += ": " + detail;
    return text;
}

std::string chunk_at(const std::string& type, unsigned long long offset)
{
    return "chunk " + type + " at byte " + std::to_string(offset);
}
