#pragma once

#include <cstdint>
#include <string_view>

namespace bw {

// A text of the map writer with the id under which the program's string table holds it.
struct MapText {
    std::uint16_t stringId;
    std::u16string_view text;
};

inline constexpr MapText MAP_STARTING_TEXT{72, u"Starting of Site Map Generating..."};
inline constexpr MapText MAP_GENERATED_TEXT{73, u"The Site Map was Generated Succesfully"};
inline constexpr MapText MAP_FOLDER_TITLE_TEXT{74, u"Set the Place for the Site Map XML File"};
// Opens the log line of a map that could not be written, before the path and the reason.
inline constexpr std::u16string_view MAP_WRITE_FAILED_TEXT = u"Failed Writing the Site Map File";
// Opens the log line of a page left out of the map, before its address and the reason.
inline constexpr std::u16string_view MAP_ADDRESS_FAILED_TEXT =
    u"Failed Making the Canonical Address";
// The reasons of a page left out: its address is longer than the tree builds, or its
// canonical form is longer than a map may hold (each followed by the limit and
// MAP_CHARACTERS_TEXT).
inline constexpr std::u16string_view MAP_ADDRESS_TOO_LONG_TEXT = u"the address is longer than ";
inline constexpr std::u16string_view MAP_CANONICAL_TOO_LONG_TEXT =
    u"the canonical address is longer than ";
inline constexpr std::u16string_view MAP_CHARACTERS_TEXT = u" characters";
// Follows the success line of a map written without some pages: "(", this, their count, ")".
inline constexpr std::u16string_view MAP_LEFT_OUT_TEXT = u"Addresses Left Out: ";

}  // namespace bw
