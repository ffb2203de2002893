#include "platform/files/memory_advice.h"

#include <atomic>
#include <cstdint>
#include <utility>

#include <sys/mman.h>

namespace bw {
namespace {

std::atomic<std::size_t> bytesInUse{0};

}  // namespace

HugePageBlock::HugePageBlock(HugePageBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

HugePageBlock& HugePageBlock::operator=(HugePageBlock&& other) noexcept {
    if (this != &other) {
        Release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

HugePageBlock::~HugePageBlock() { Release(); }

bool HugePageBlock::Allocate(std::size_t bytes) {
    Release();
    const std::size_t size = (bytes + HUGE_PAGE_BYTES - 1) & ~(HUGE_PAGE_BYTES - 1);
    // One huge page more is mapped so that an aligned block lies inside; the rest goes back.
    const std::size_t span = size + HUGE_PAGE_BYTES;
    void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return false;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + HUGE_PAGE_BYTES - 1) & ~(HUGE_PAGE_BYTES - 1);
    if (aligned > start) munmap(mapped, aligned - start);
    const std::uintptr_t tail = aligned + size;
    if (start + span > tail) munmap(reinterpret_cast<void*>(tail), start + span - tail);
    data_ = reinterpret_cast<void*>(aligned);
    // Only advice: without huge pages the block still works as small pages.
    size_ = size;
    (void)madvise(data_, size_, MADV_HUGEPAGE);
    bytesInUse += size_;
    return true;
}

void HugePageBlock::Release() {
    if (data_ == nullptr) return;
    munmap(data_, size_);
    bytesInUse -= size_;
    data_ = nullptr;
    size_ = 0;
}

std::size_t HugePageBlock::BytesInUse() { return bytesInUse; }

}  // namespace bw
