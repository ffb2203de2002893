#pragma once

#include <cstdint>

namespace bw::test {

// A loopback port that is bound but never listened on, so every connection attempt to it is
// refused at once, and no other process can take it while this object lives.
class RefusingPort {
  public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    // 0 when no port could be bound.
    [[nodiscard]] std::uint16_t Port() const { return port; }

  private:
    int descriptor = -1;
    std::uint16_t port = 0;
};

}  // namespace bw::test
