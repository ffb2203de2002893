#pragma once

namespace bw {

// Owns one POSIX file descriptor and closes it when destroyed or reset.
class UniqueFd {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : descriptor(fd) {}
    ~UniqueFd() { Reset(); }

    UniqueFd(UniqueFd&& other) noexcept : descriptor(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return descriptor; }
    bool IsOpen() const { return descriptor >= 0; }

    // Closes the held descriptor (if any) and takes ownership of fd.
    void Reset(int fd = -1);
    // Gives up ownership without closing; the caller closes the answer.
    int Release();

  private:
    int descriptor = -1;
};

}  // namespace bw
