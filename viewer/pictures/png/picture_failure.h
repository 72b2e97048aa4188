#pragma once

#include <string>

// Why a page picture could not be had, from the chunk walk to the page load: a kind that callers
// and tests branch on, and the detail that tells this case apart (a chunk, an offset, a size, the
// system's own words). The default, kind none, is no failure.
struct PictureFailure {
    enum class Kind {
        none,
        unreadable,          // the file cannot be opened or read, or is not a regular file
        not_png,             // the file does not begin with a PNG signature
        truncated,           // the file or its pixel data ends before the picture does
        bad_chunk,           // a chunk out of place, of the wrong size, or with a type that is not four letters
        bad_header,          // IHDR announces a picture that cannot be
        bad_palette,         // PLTE does not fit the picture
        missing_palette,     // a palette picture without PLTE
        bad_transparency,    // tRNS does not fit the picture or comes before PLTE
        missing_pixel_data,  // no IDAT
        bad_crc,             // a chunk fails its CRC check
        bad_zlib_header,     // the pixel data does not begin as PNG's zlib stream must
        bad_deflate,         // the pixel data is not valid deflate data
        bad_checksum,        // the pixel data fails its Adler-32 checksum
        bad_filter,          // a row's filter type is none of the five
        repeated_chunk,      // a chunk that may come once comes again
        trailing_data,       // the pixel data runs on far past the last row
        unsupported,         // a critical chunk this decoder does not know
        too_large,           // more than a page may cost to decode, or to keep in memory for a zoomed view
        off_the_page,        // a zoomed view's region lies wholly outside the page
        out_of_memory,
        out_of_resources,    // the system refused a thread or another resource besides memory
        stopped,             // the load was asked to stop
    };

    Kind kind = Kind::none;
    std::string detail;

    explicit operator bool() const { return kind != Kind::none; }

    // What the log shows: the kind's fixed text, then the detail after a colon when there is one.
    std::string text() const;
};

// One fixed text per kind, as the log and the tests spell it.
const char* failure_text(PictureFailure::Kind kind);

// Where a chunk is, as a detail: "chunk IDAT at byte 1234".
std::string chunk_at(const std::string& type, unsigned long long offset);

inline PictureFailure out_of_memory() { return {PictureFailure::Kind::out_of_memory, {}}; }
