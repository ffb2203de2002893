#pragma once

#include <cstdint>
#include <functional>

namespace bw::test {

// Runs check in a child process that has given up every privilege (the "nobody" user
// when the tests run as root), so file permissions apply to it. Answers check's answer;
// false when the child cannot be started.
bool RunUnprivileged(const std::function<bool()>& check);

// While alive, no regular file of this process can grow past `bytes`: a write across
// the limit fails (EFBIG) like a write to a full disk.
class ScopedFileSizeLimit {
  public:
    explicit ScopedFileSizeLimit(std::uint64_t bytes);
    ~ScopedFileSizeLimit();
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

  private:
    std::uint64_t previousSoft;
    void (*previousHandler)(int);
};

}  // namespace bw::test
