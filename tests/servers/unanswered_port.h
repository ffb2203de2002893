#pragma once

#include <cstdint>

namespace bw::test {

// A loopback port whose connection attempts get no answer: a listener that never accepts, with
// its accept queue filled, so that the system drops every further connection request. For
// testing connect time limits without a real unreachable host.
class UnansweredPort {
  public:
    UnansweredPort();
    ~UnansweredPort();
    UnansweredPort(const UnansweredPort&) = delete;
    UnansweredPort& operator=(const UnansweredPort&) = delete;

    // The port; 0 when it could not be set up.
    [[nodiscard]] std::uint16_t Port() const { return port; }

  private:
    static constexpr int MAX_FILLERS = 8;

    int listener = -1;
    int fillers[MAX_FILLERS] = {-1, -1, -1, -1, -1, -1, -1, -1};
    std::uint16_t port = 0;
};

}  // namespace bw::test
