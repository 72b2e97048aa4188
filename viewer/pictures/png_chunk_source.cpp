/*
 * Presents chosen stretches of a file to libvips as one continuous, seekable stream. The
 * constructor works out where each stretch begins in that stream; vips's read and seek signals
 * then reach the same object through data attached to the source, and share its single position.
 * Nothing is loaded up front: bytes are fetched at the moment vips asks for them.
 */
#include "viewer/pictures/png_chunk_source.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

namespace {

// The kept stretches laid end to end, read through the file's descriptor.
class SplicedFile {
public:
    SplicedFile(RegularFile file, std::vector<ByteSpan> kept) : file_(std::move(file)), kept_(std::move(kept))
    {
        for (const ByteSpan& span : kept_) {
            starts_.push_back(length_);
            length_ += span.length;
        }
    }

    gint64 read(void* buffer, gint64 wanted)
    {
        if (wanted <= 0 || position_ >= length_)
            return 0;
        // The last stretch starting at or before the position holds it. With lengths 33 and 100
        // the starts are 0 and 33, so position 40 gives index 1, 7 bytes in. The early return
        // above keeps the position inside the stream, so the index is valid.
        const auto index = std::size_t(std::upper_bound(starts_.begin(), starts_.end(), position_) - starts_.begin() - 1);
        const std::uint64_t into = position_ - starts_[index];
        // A read stops at the end of its stretch and may return less than was asked; the next call
        // goes on with the following stretch.
        const std::uint64_t count = std::min<std::uint64_t>(std::uint64_t(wanted), kept_[index].length - into);
        const std::int64_t got = file_.read_at(kept_[index].offset + into, buffer, std::size_t(count));
        if (got > 0)
            position_ += std::uint64_t(got);
        return got;
    }

    gint64 seek(gint64 offset, int whence)
    {
        gint64 target = offset;
        if (whence == SEEK_CUR)
            target += gint64(position_);
        else if (whence == SEEK_END)
            target += gint64(length_);
        else if (whence != SEEK_SET)
            return -1;
        // Only a negative target is refused. A position past the end is accepted, and reads there
        // return 0.
        if (target < 0)
            return -1;
        position_ = std::uint64_t(target);
        return target;
    }

private:
    RegularFile file_;
    std::vector<ByteSpan> kept_;
    std::vector<std::uint64_t> starts_;  // where each kept stretch begins in the spliced stream
    std::uint64_t length_ = 0;
    std::uint64_t position_ = 0;
};

constexpr const char* SPLICED_FILE_KEY = "tnwl-spliced-file";

SplicedFile& spliced_file_of(VipsSourceCustom* source)
{
    return *static_cast<SplicedFile*>(g_object_get_data(G_OBJECT(source), SPLICED_FILE_KEY));
}

gint64 on_read(VipsSourceCustom* source, void* buffer, gint64 length, gpointer)
{
    return spliced_file_of(source).read(buffer, length);
}

gint64 on_seek(VipsSourceCustom* source, gint64 offset, int whence, gpointer)
{
    return spliced_file_of(source).seek(offset, whence);
}

void delete_spliced_file(gpointer file) { delete static_cast<SplicedFile*>(file); }

}  // namespace

vips::VSource chunk_filtered_source(RegularFile file, std::vector<ByteSpan> kept)
{
    VipsSourceCustom* source = vips_source_custom_new();
    vips::VSource owned(VIPS_SOURCE(source));
    // The source owns the file: vips may keep reading it for as long as the picture lives.
    auto spliced = std::make_unique<SplicedFile>(std::move(file), std::move(kept));
    g_object_set_data_full(G_OBJECT(source), SPLICED_FILE_KEY, spliced.release(), delete_spliced_file);
    g_signal_connect(source, "read", G_CALLBACK(on_read), nullptr);
    g_signal_connect(source, "seek", G_CALLBACK(on_seek), nullptr);
    return owned;
}
