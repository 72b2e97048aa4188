#pragma once

// ISA-L's inflate and CRC may return with the upper halves of the AVX registers still in use. Until they
// are cleared, every SSE instruction on that thread (and on threads it starts, which inherit the
// state) pays for a false dependency on them, the shrink's most of all (bench/README.md).
void clear_upper_vector_state();
