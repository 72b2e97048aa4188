#include "viewer/pictures/shrink/lanczos_weights.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

double lanczos3(double t)
{
    if (t == 0.0)
        return 1.0;
    const double pt = std::numbers::pi * t;
    return 3.0 * std::sin(pt) * std::sin(pt / 3.0) / (pt * pt);
}

// Float weights whose sum is one as nearly as floats allow: the rounding left over from
// normalising goes to the largest weight, where it changes the least.
std::vector<float> normalised(const std::vector<double>& raw)
{
    double total = 0.0;
    for (double w : raw)
        total += w;
    std::vector<float> weights(raw.size());
    double rounded_total = 0.0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        weights[i] = float(raw[i] / total);
        rounded_total += weights[i];
    }
    float& largest = *std::max_element(weights.begin(), weights.end());
    largest = float(largest + (1.0 - rounded_total));
    return weights;
}

}  // namespace

LanczosTaps lanczos3_taps(int out_index, int in_length, int out_length)
{
    if (in_length == out_length)
        return {out_index, {1.0f}};
    const double factor = double(in_length) / out_length;
    const double width = std::max(1.0, factor);
    const double centre = (out_index + 0.5) * factor - 0.5;
    const double reach = 3.0 * width;
    // The kernel is zero at exactly ±reach, so the bounds leave those inputs out.
    const int lowest = int(std::floor(centre - reach)) + 1;
    const int highest = int(std::ceil(centre + reach)) - 1;
    const int first = std::clamp(lowest, 0, in_length - 1);
    const int last = std::clamp(highest, 0, in_length - 1);
    std::vector<double> raw(std::size_t(last - first + 1), 0.0);
    for (int i = lowest; i <= highest; ++i)
        raw[std::size_t(std::clamp(i, 0, in_length - 1) - first)] += lanczos3((i - centre) / width);
    return {first, normalised(raw)};
}

int max_lanczos3_taps(int in_length, int out_length)
{
    if (in_length == out_length)
        return 1;
    // At most 2 × reach + 1 inputs lie strictly within reach of a centre; one more for the rounding of the bounds.
    return int(std::floor(6.0 * std::max(1.0, double(in_length) / out_length))) + 2;
}

LanczosTaps ResampleAxis::taps(int out_index) const
{
    if (!nearest)
        return lanczos3_taps(out_index, in_length, out_length);
    // In integers, so that the squares' edges fall on the same outputs however the region is cut.
    return {int((2 * std::int64_t(out_index) + 1) * in_length / (2 * std::int64_t(out_length))), {1.0f}};
}

int ResampleAxis::max_taps() const { return nearest ? 1 : max_lanczos3_taps(in_length, out_length); }

LanczosTapTable::LanczosTapTable(int in_length, int out_length, int lanes)
    : LanczosTapTable(ResampleAxis{in_length, out_length}, 0, out_length, lanes)
{
}

// The taps' firsts never decrease along an axis, so the first output reads the first input.
LanczosTapTable::LanczosTapTable(const ResampleAxis& axis, int begin, int end, int lanes)
    : lanes_(std::size_t(lanes)), from_(axis.taps(begin).first)
{
    firsts_.reserve(std::size_t(end - begin));
    offsets_.reserve(std::size_t(end - begin) + 1);
    offsets_.push_back(0);
    for (int o = begin; o < end; ++o) {
        const LanczosTaps taps = axis.taps(o);
        firsts_.push_back(taps.first - from_);
        for (float w : taps.weights)
            weights_.insert(weights_.end(), lanes_, w);
        offsets_.push_back(offsets_.back() + taps.weights.size());
    }
}
