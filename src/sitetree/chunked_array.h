#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/files/memory_advice.h"

namespace bw {

// An array that grows in chunks of STEP value-initialised slots and never moves a slot,
// so references stay valid while it grows. Positions are 0-based.
//
// The first chunks come from the heap, so a small array costs only what it holds; once it
// holds a huge page's worth, further chunks are carved out of huge-page blocks, so that
// filings over a large array need fewer page faults and address translations. Where the
// system grants no block, chunks keep coming from the heap.
template <typename T, std::uint32_t STEP>
class ChunkedArray {
    static_assert(std::is_trivially_destructible_v<T>);
    static constexpr std::size_t CHUNK_BYTES = sizeof(T) * STEP;
    static_assert(CHUNK_BYTES <= HUGE_PAGE_BYTES);
    static constexpr std::size_t CHUNKS_PER_BLOCK = HUGE_PAGE_BYTES / CHUNK_BYTES;
    static constexpr std::size_t HEAP_CHUNKS = (HUGE_PAGE_BYTES + CHUNK_BYTES - 1) / CHUNK_BYTES;

  public:
    std::uint32_t capacity() const { return static_cast<std::uint32_t>(chunks_.size()) * STEP; }

    T& operator[](std::uint32_t position) { return chunks_[position / STEP][position % STEP]; }
    const T& operator[](std::uint32_t position) const {
        return chunks_[position / STEP][position % STEP];
    }

    // Makes room for one more slot when `used` slots fill the capacity.
    void Reserve(std::uint32_t used) {
        if (used >= capacity()) chunks_.push_back(NewChunk());
    }

    void Clear() {
        chunks_ = std::vector<T*>();
        heapChunks_ = std::vector<std::unique_ptr<T[]>>();
        blocks_ = std::vector<HugePageBlock>();
        carved_ = 0;
    }

  private:
    // A new chunk; throws std::bad_alloc as new would.
    T* NewChunk() {
        if (heapChunks_.size() >= HEAP_CHUNKS) {
            if (carved_ % CHUNKS_PER_BLOCK == 0) {
                HugePageBlock block;
                if (block.Allocate()) blocks_.push_back(std::move(block));
            }
            if (carved_ < blocks_.size() * CHUNKS_PER_BLOCK) {
                T* chunk = reinterpret_cast<T*>(static_cast<char*>(blocks_.back().data()) +
                                                carved_++ % CHUNKS_PER_BLOCK * CHUNK_BYTES);
                std::uninitialized_value_construct_n(chunk, STEP);
                return chunk;
            }
        }
        heapChunks_.push_back(std::make_unique<T[]>(STEP));
        return heapChunks_.back().get();
    }

    std::vector<T*> chunks_;
    std::vector<std::unique_ptr<T[]>> heapChunks_;
    std::vector<HugePageBlock> blocks_;
    std::size_t carved_ = 0;  // chunks taken from blocks, CHUNKS_PER_BLOCK to a block
};

}  // namespace bw
