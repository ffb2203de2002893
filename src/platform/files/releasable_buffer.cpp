#include "platform/files/releasable_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

namespace bw {

bool ReleasableBuffer::Allocate(std::size_t size) {
    Reset();
    if (size == 0) {
        return false;
    }
    // Anonymous pages, so that released ones really go back to the system.
    void* address =
        ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (address == MAP_FAILED) {
        return false;
    }
    start = static_cast<std::uint8_t*>(address);
    length = size;
    return true;
}

void ReleasableBuffer::Release(std::size_t count) {
    const auto pageSize = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t pages = count / pageSize * pageSize;
    if (start != nullptr && pages > 0) {
        // Pages the system keeps after all cost memory, nothing else.
        (void)::madvise(start, pages, MADV_DONTNEED);
    }
}

void ReleasableBuffer::Reset() {
    if (start != nullptr) {
        ::munmap(start, length);
    }
    start = nullptr;
    length = 0;
}

}  // namespace bw
