#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace bw {

// True when a and b are equal but for the letter case of ASCII letters.
[[nodiscard]] bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// True when text is one or more decimal digits whose value fits value.
[[nodiscard]] bool ReadDecimal(std::string_view text, std::uint64_t& value);

// The first at most maxFields fields of line, separated by runs of spaces and tabs, each a view
// into line.
[[nodiscard]] std::vector<std::string_view> SplitFields(std::string_view line,
                                                        std::size_t maxFields);

// What follows field (a view into line) in line, after one space; empty when nothing follows
// or the next character is not a space.
[[nodiscard]] std::string_view RestAfterField(std::string_view line, std::string_view field);

}  // namespace bw
