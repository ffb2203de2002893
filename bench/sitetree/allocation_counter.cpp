#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include <malloc.h>

namespace bw::bench {
namespace {
std::atomic<std::size_t> bytesInUse{0};

void* Counted(void* p) {
    if (p == nullptr) throw std::bad_alloc();
    bytesInUse += malloc_usable_size(p);
    return p;
}

void* Allocate(std::size_t size) { return Counted(std::malloc(size == 0 ? 1 : size)); }

// Over-aligned types (cache-line entries) come through the aligned forms.
void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    const auto align = static_cast<std::size_t>(alignment);
    return Counted(std::aligned_alloc(align, (size + align - 1) / align * align));
}

void Release(void* p) {
    if (p == nullptr) return;
    bytesInUse -= malloc_usable_size(p);
    std::free(p);
}
}  // namespace

std::size_t BytesInUse() { return bytesInUse; }

}  // namespace bw::bench

void* operator new(std::size_t size) { return bw::bench::Allocate(size); }
void* operator new[](std::size_t size) { return bw::bench::Allocate(size); }
void operator delete(void* p) noexcept { bw::bench::Release(p); }
void operator delete[](void* p) noexcept { bw::bench::Release(p); }
void operator delete(void* p, std::size_t) noexcept { bw::bench::Release(p); }
void operator delete[](void* p, std::size_t) noexcept { bw::bench::Release(p); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    return bw::bench::AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return bw::bench::AllocateAligned(size, alignment);
}
void operator delete(void* p, std::align_val_t) noexcept { bw::bench::Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { bw::bench::Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { bw::bench::Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { bw::bench::Release(p); }
