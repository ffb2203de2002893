#pragma once

#include <cstddef>
#include <cstdint>

namespace bw {

// Room for a large file's bytes in memory of its own (anonymous pages), whose front the reader
// may give back while it reads on; freed when destroyed or reset. A file is read into it
// rather than mapped, so a file that another process cuts short while it is read can never
// turn into a fault at a later access: what was read stays.
class ReleasableBuffer {
  public:
    ReleasableBuffer() = default;
    ~ReleasableBuffer() { Reset(); }

    ReleasableBuffer(const ReleasableBuffer&) = delete;
    ReleasableBuffer& operator=(const ReleasableBuffer&) = delete;

    // Makes room for `size` bytes (above 0), dropping what was held. Failure: false, nothing
    // held.
    [[nodiscard]] bool Allocate(std::size_t size);
    void Reset();
    // Gives back the whole pages within the first `count` bytes; they read as zero bytes
    // afterwards.
    void Release(std::size_t count);

    std::uint8_t* Data() const { return start; }
    std::size_t Size() const { return length; }

  private:
    std::uint8_t* start = nullptr;
    std::size_t length = 0;
};

}  // namespace bw
