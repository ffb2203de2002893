#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bw {

// The long texts that only a few pages carry, kept beside the items rather than in each: the
// rule that blocks a page or leaves it out of the map (robots.txt's, or with
// MapExclusion::RULE the user's exclusion rule), the address a page names as its canonical one and
// the target a redirected page is shown with.
class PageNotes {
  public:
    enum class Kind : std::uint8_t {
        BLOCKING_RULE = 0,
        CANONICAL_ADDRESS = 1,
        REDIRECT_TARGET = 2
    };

    // Stores (or replaces) the note of that kind for item `index`.
    void Set(std::uint32_t index, Kind kind, std::u16string_view text);
    // The note of that kind for item `index`; empty when it has none. Valid until the next Set
    // or Clear.
    std::u16string_view Find(std::uint32_t index, Kind kind) const;
    void Clear() {
        notes_.clear();
        kinds_.clear();
    }

  private:
    static std::uint64_t Key(std::uint32_t index, Kind kind) {
        return std::uint64_t{index} << 2 | static_cast<std::uint64_t>(kind);
    }
    static std::uint8_t Bit(Kind kind) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(kind));
    }

    std::unordered_map<std::uint64_t, std::u16string> notes_;
    // By item index, the kinds of note it has (Bit), so that asking about one of the many
    // items without a note (a project's save asks about every item) never reaches the map.
    std::vector<std::uint8_t> kinds_;
};

}  // namespace bw
