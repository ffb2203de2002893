#pragma once

#include <cstddef>

namespace bw {

// Blocks of whole huge pages on a huge-page boundary, advised to the kernel for transparent
// huge pages, so that one address translation covers each HUGE_PAGE_BYTES of a block. A
// block is zero-filled; where huge pages are not granted it is plain memory.
inline constexpr std::size_t HUGE_PAGE_BYTES = std::size_t{2} << 20;

class HugePageBlock {
  public:
    HugePageBlock() = default;
    HugePageBlock(const HugePageBlock&) = delete;
    HugePageBlock& operator=(const HugePageBlock&) = delete;
    HugePageBlock(HugePageBlock&& other) noexcept;
    HugePageBlock& operator=(HugePageBlock&& other) noexcept;
    ~HugePageBlock();

    // Maps a new block of at least `bytes`, rounded up to whole huge pages (first releasing
    // the one held); answers false (and holds none) when the system has no memory.
    [[nodiscard]] bool Allocate(std::size_t bytes = HUGE_PAGE_BYTES);
    void* data() const { return data_; }
    std::size_t size() const { return size_; }

    // Bytes held by all blocks of the process, for memory accounting beside the heap.
    static std::size_t BytesInUse();

  private:
    void Release();

    void* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace bw
