#pragma once

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <vector>

struct libdeflate_decompressor;

// A decode as it would be with libdeflate inflating a page's whole stream at once into memory, then
// our unfiltering and rows over it: what a faster inflate would give where ISA-L is slow, at the
// cost of holding every filtered row and of the shrink no longer overlapping the inflate. For pages
// that are not interlaced; the file's bytes are already in memory.
class WholeStreamDecode {
public:
    explicit WholeStreamDecode(const QByteArray& png);
    ~WholeStreamDecode();

    // A sum of the rows' first samples, so that no work can be left out; false if it could not.
    bool run(std::uint64_t& sum);
    // Bytes the inflated stream holds, all in memory at once.
    std::size_t inflated_bytes() const { return rows_.size(); }

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
    std::vector<std::uint8_t> zlib_, rows_;
};
