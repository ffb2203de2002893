#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace bw {

// A short text built in place for a progress cell: decimal numbers and literal parts, at
// most CAPACITY units in all. The figures format a few numbers per link, and a heap string
// for each would cost more than the rest of the update.
class CellText {
  public:
    static constexpr std::size_t CAPACITY = 48;  // two 20-digit numbers and " / "

    CellText() {}  // the room is written before it is read: no need to clear it

    CellText& Number(std::uint64_t value) {
        std::size_t end = length + DecimalDigits(value);
        length = end;
        // Two digits per division: the divisions of one number depend on each other.
        for (; value >= 100; value /= 100) {
            end -= 2;
            WritePair(end, static_cast<std::size_t>(value % 100));
        }
        if (value >= 10) {
            WritePair(end - 2, static_cast<std::size_t>(value));
        } else {
            text[end - 1] = static_cast<char16_t>(u'0' + value);
        }
        return *this;
    }
    CellText& Literal(std::u16string_view part) {
        for (char16_t unit : part) {
            text[length++] = unit;
        }
        return *this;
    }
    std::u16string_view View() const { return {text, length}; }

  private:
    static std::size_t DecimalDigits(std::uint64_t value) {
        std::size_t digits = 1;
        for (std::uint64_t bound = 10; digits < 20 && value >= bound; bound *= 10) {
            ++digits;
        }
        return digits;
    }
    void WritePair(std::size_t at, std::size_t pair) {
        text[at] = static_cast<char16_t>(u'0' + pair / 10);
        text[at + 1] = static_cast<char16_t>(u'0' + pair % 10);
    }

    char16_t text[CAPACITY];
    std::size_t length = 0;
};

}  // namespace bw
