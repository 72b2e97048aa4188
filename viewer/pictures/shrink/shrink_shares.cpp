#include "viewer/pictures/shrink/shrink_shares.h"

#include "viewer/pictures/shrink/lanczos_weights.h"
#include "app/rules/constants.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Narrowed rows between the threads beyond those the output rows being made hold: enough to ride
// out a strip of decoding, and a few megabytes even for the widest picture.
constexpr int SPARE_ROWS = 64;
constexpr std::size_t SPARE_BYTES = 8 * MIB;

}  // namespace

int shrink_share_slots(QSize source, QSize target, int threads, std::size_t row_bytes)
{
    const int step = (source.height() + target.height() - 1) / target.height();
    const int held = max_lanczos3_taps(source.height(), target.height()) + (threads - 1) * step;
    return std::min(source.height(), held + std::clamp(int(SPARE_BYTES / row_bytes), 1, SPARE_ROWS));
}

void make_shrink_share(const SharesShrink& shrink, int reader)
{
    std::vector<float> sums(std::size_t(shrink.target.width()) * 4);
    std::vector<const float*> held;
    for (int out = reader; out < shrink.target.height(); out += shrink.threads) {
        const LanczosTaps taps = lanczos3_taps(out, shrink.source.height(), shrink.target.height());
        shrink.rows.release_below(reader, std::uint64_t(taps.first));
        if (!shrink.rows.wait_for(reader, std::uint64_t(taps.first) + taps.weights.size()))
            return;
        held.clear();
        for (std::size_t k = 0; k < taps.weights.size(); ++k)
            held.push_back(reinterpret_cast<const float*>(shrink.rows.row(std::uint64_t(taps.first) + k)));
        make_lanczos_row(shrink.kernels, taps, held.data(), sums.data(), shrink.lines.width, shrink.lines.line(out));
    }
    shrink.rows.release_below(reader, RowHandoff::ALL_ROWS);
}
