#pragma once

#include <cstddef>
#include <cstdint>

namespace bw {

// A read-only, private memory mapping of a whole open file; unmapped when destroyed or reset.
class ReadOnlyMapping {
  public:
    ReadOnlyMapping() = default;
    ~ReadOnlyMapping() { Reset(); }

    ReadOnlyMapping(const ReadOnlyMapping&) = delete;
    ReadOnlyMapping& operator=(const ReadOnlyMapping&) = delete;

    // Maps `size` bytes of the file behind fd from offset 0. size must be above 0.
    // Failure: false, nothing mapped. The descriptor may be closed once this answers.
    [[nodiscard]] bool Map(int fd, std::size_t size);
    void Reset();
    // Drops from memory the whole pages within the first `count` bytes; they stay mapped
    // and are read from the file again if touched.
    void Release(std::size_t count);

    const std::uint8_t* Data() const { return start; }
    std::size_t Size() const { return length; }

  private:
    const std::uint8_t* start = nullptr;
    std::size_t length = 0;
};

}  // namespace bw
