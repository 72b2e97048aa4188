#pragma once

#include <optional>
#include <string>
#include <string_view>

// Chapter and page of a spread's file name, in plain ASCII decimal without leading zeros.
struct SpreadNumbers {
    std::string chapter;
    std::string page;
};

// The whole name is "^(\d+)-(\d+)\.png$" without regard to letter case, where \d is any
// character of Unicode category Nd, in any plane, taken at its digit value.
struct ImagePattern {
    std::optional<SpreadNumbers> match(std::string_view native_name) const;
};

inline constexpr ImagePattern IMAGE_PATTERN{};
