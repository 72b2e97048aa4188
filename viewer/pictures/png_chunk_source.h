#pragma once

#include "app/platform/regular_file.h"
#include "viewer/pictures/png_chunks.h"

#include <vips/vips8>

#include <vector>

// A vips source that streams only the `kept` stretches of `file`, one after another, as if they were
// the whole file. It reads from the descriptor on demand and owns it for as long as vips needs it.
vips::VSource chunk_filtered_source(RegularFile file, std::vector<ByteSpan> kept);
