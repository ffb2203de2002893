#include "sitetree/page_notes.h"

namespace bw {

void PageNotes::Set(std::uint32_t index, Kind kind, std::u16string_view text) {
    notes_[Key(index, kind)].assign(text);
    if (index >= kinds_.size()) kinds_.resize(std::size_t{index} + 1, 0);
    kinds_[index] |= Bit(kind);
}

std::u16string_view PageNotes::Find(std::uint32_t index, Kind kind) const {
    if (index >= kinds_.size() || (kinds_[index] & Bit(kind)) == 0) return {};
    const auto found = notes_.find(Key(index, kind));
    return found == notes_.end() ? std::u16string_view() : std::u16string_view(found->second);
}

}  // namespace bw
