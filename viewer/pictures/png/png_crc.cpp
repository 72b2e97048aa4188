/*
 * Computes the CRC with ISA-L and calls clear_upper_vector_state before handing the result back.
 */
#include "viewer/pictures/png/png_crc.h"

#include "viewer/pictures/arch/vector_state.h"

#include <isa-l/crc.h>

std::uint32_t png_crc(std::uint32_t crc, const std::uint8_t* bytes, std::size_t length)
{
    const std::uint32_t result = crc32_gzip_refl(crc, bytes, length);
    clear_upper_vector_state();
    return result;
}
