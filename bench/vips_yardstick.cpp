/*
 * Decodes a PNG with libvips, whose pipelines are lazy, so copy_memory is what forces the pixels
 * out.
 */
#include "bench/vips_yardstick.h"

#include <benchmark/benchmark.h>
#include <vips/vips8>

bool start_vips(const char* program)
{
    if (VIPS_INIT(program) != 0)
        return false;
    // With the operation cache on, repeated decodes of one file could cost nothing.
    vips_cache_set_max(0);
    return true;
}

void decode_with_vips(const std::filesystem::path& file)
{
    benchmark::DoNotOptimize(
        vips::VImage::pngload(file.c_str(), vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL)).copy_memory());
}
