#pragma once

#include <filesystem>

// The painted, photographed and drawn spreads of bench/make-real-art-corpus.sh, each decoded by us,
// by libspng and by libvips, and, if not interlaced, with libdeflate inflating its whole stream
// first (whole_stream_decode.h); its IDAT stream inflated alone by ISA-L and by libdeflate, all in
// the same run. Every file is first checked to decode to libspng's pixels.
void register_real_art_benchmarks(const std::filesystem::path& corpus);
void print_real_art_ratios();
