#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace bw {

// The text a scanner collects, up to a fixed number of units: what is collected beyond
// them is cut off. Runs are copied with fixed-size moves, which a short run (most are a few
// units) makes cheaper than a call to copy memory.
template <std::size_t CAPACITY>
class TokenBuffer {
  public:
    bool empty() const { return length == 0; }
    std::size_t size() const { return length; }
    char16_t operator[](std::size_t i) const { return units[i]; }
    std::u16string_view view() const { return {units, length}; }
    void clear() { length = 0; }

    void Append(char16_t unit) {
        if (length < CAPACITY) units[length++] = unit;
    }
    void Append(std::u16string_view run) {
        const std::size_t count = run.size() < CAPACITY - length ? run.size() : CAPACITY - length;
        std::size_t done = 0;
        for (; count - done >= 8; done += 8) Move<8>(run, done);
        if (count - done >= 4) done += Move<4>(run, done);
        if (count - done >= 2) done += Move<2>(run, done);
        if (count - done == 1) done += Move<1>(run, done);
        length += count;
    }

  private:
    // Copies UNITS units of run from `at` to their place after the token; answers UNITS.
    template <std::size_t UNITS>
    std::size_t Move(std::u16string_view run, std::size_t at) {
        std::memcpy(units + length + at, run.data() + at, UNITS * sizeof(char16_t));
        return UNITS;
    }

    char16_t units[CAPACITY];
    std::size_t length = 0;
};

}  // namespace bw
