#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include <malloc.h>

namespace bw::bench {
namespace {
std::atomic<std::size_t> bytesInUse{0};

void* Allocate(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    bytesInUse += malloc_usable_size(p);
    return p;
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
