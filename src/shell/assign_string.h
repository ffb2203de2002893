#pragma once
// Owned strings in slots: the shared helper for texts that a panel keeps for a while.

#include <optional>
#include <string>
#include <string_view>

namespace bw {

// Frees what slot holds, then stores a copy of text. An empty text leaves the slot empty
// and answers false; otherwise true.
bool AssignString(std::u16string_view text, std::optional<std::u16string>& slot);

}  // namespace bw
