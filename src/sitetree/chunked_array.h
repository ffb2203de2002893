#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace bw {

// An array that grows in chunks of STEP value-initialised slots and never moves a slot,
// so references stay valid while it grows. Positions are 0-based.
template <typename T, std::uint32_t STEP>
class ChunkedArray {
  public:
    std::uint32_t capacity() const { return static_cast<std::uint32_t>(chunks_.size()) * STEP; }

    T& operator[](std::uint32_t position) { return chunks_[position / STEP][position % STEP]; }
    const T& operator[](std::uint32_t position) const {
        return chunks_[position / STEP][position % STEP];
    }

    // Makes room for one more slot when `used` slots fill the capacity.
    void Reserve(std::uint32_t used) {
        if (used >= capacity()) chunks_.push_back(std::make_unique<T[]>(STEP));
    }

    void Clear() {
        chunks_.clear();
        chunks_.shrink_to_fit();
    }

  private:
    std::vector<std::unique_ptr<T[]>> chunks_;
};

}  // namespace bw
