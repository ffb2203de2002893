#include "platform/files/read_only_mapping.h"

#include <sys/mman.h>
#include <unistd.h>

namespace bw {

bool ReadOnlyMapping::Map(int fd, std::size_t size) {
    Reset();
    if (size == 0) {
        return false;
    }
    void* address = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (address == MAP_FAILED) {
        return false;
    }
    start = static_cast<const std::uint8_t*>(address);
    length = size;
    return true;
}

void ReadOnlyMapping::Release(std::size_t count) {
    const auto pageSize = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t pages = count / pageSize * pageSize;
    if (start != nullptr && pages > 0) {
        // Pages the system keeps after all cost memory, nothing else.
        (void)::madvise(const_cast<std::uint8_t*>(start), pages, MADV_DONTNEED);
    }
}

void ReadOnlyMapping::Reset() {
    if (start != nullptr) {
        ::munmap(const_cast<std::uint8_t*>(start), length);
    }
    start = nullptr;
    length = 0;
}

}  // namespace bw
