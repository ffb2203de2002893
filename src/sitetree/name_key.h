#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace bw {

// Order-preserving keys over the sibling order (branches before pages, each by
// CompareNames), so that a search through a sibling list compares integers and reads a name
// only when two keys tie.

// The position of a unit in CompareNames' order: units that compare equal share a rank,
// and a lower rank sorts first.
std::uint32_t UnitRank(char16_t unit);

// How many units a and b share from the start, as CompareNames sees them.
std::size_t SharedPrefix(std::u16string_view a, std::u16string_view b);

// The kind and the four units of `name` from `skip` on, packed into one number. For two
// names that share their first `skip` units, a smaller key means the first sorts before the
// second; equal keys decide nothing.
std::uint64_t NameKey(bool isPage, std::u16string_view name, std::size_t skip);

// A key at or below (MinNameKey) or at or above (MaxNameKey) every key of the kind.
std::uint64_t MinNameKey(bool isPage);
std::uint64_t MaxNameKey(bool isPage);

}  // namespace bw
