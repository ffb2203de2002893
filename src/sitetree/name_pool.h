#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace bw {

// Stores item names back to back in large blocks, so a name costs its characters and no
// allocation of its own. Stored names stay valid until Clear.
class NamePool {
  public:
    // A stored copy of `name`.
    std::u16string_view Store(std::u16string_view name);
    void Clear();

  private:
    static constexpr std::size_t BLOCK_UNITS = 32768;

    std::vector<std::unique_ptr<char16_t[]>> blocks_;
    std::size_t used_ = 0;  // units used in the last block
    std::size_t size_ = 0;  // units in the last block
};

}  // namespace bw
