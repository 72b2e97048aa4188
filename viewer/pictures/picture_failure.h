#pragma once

#include <string>

// Why a page picture could not be had, from the chunk walk to the page load: a kind that callers
// and tests branch on, and the failure's own text, which the log shows as it is. The default,
// kind none, is no failure.
struct PictureFailure {
    enum class Kind {
        none,
        unreadable,        // the file cannot be opened or read, or is not a regular file
        not_png,           // the file does not begin with a PNG signature
        truncated,         // the file or its pixel data ends before the picture does
        damaged,           // a structure, header, chunk or pixel data that breaks the format
        bad_crc,           // a chunk fails its CRC check
        repeated_chunk,    // a chunk that may come once comes again
        trailing_data,     // the pixel data runs on far past the last row
        unsupported,       // a critical chunk this decoder does not know
        too_large,         // more than a page may cost to decode, or to keep in memory for a zoomed view
        off_the_page,      // a zoomed view's region lies wholly outside the page
        out_of_memory,
        out_of_resources,  // the system refused a thread or another resource besides memory
        stopped,           // the load was asked to stop
    };

    Kind kind = Kind::none;
    std::string text;

    explicit operator bool() const { return kind != Kind::none; }
};

// A fault in the file itself, told as such.
inline PictureFailure damaged_png(const std::string& why, PictureFailure::Kind kind = PictureFailure::Kind::damaged)
{
    return {kind, "damaged PNG: " + why};
}

inline PictureFailure out_of_memory() { return {PictureFailure::Kind::out_of_memory, "not enough memory"}; }
