#pragma once

#include <cstdint>
#include <string>

#include "servers/child_process.h"

namespace bw::test {

// The delaying relay (delay_relay.py) on 127.0.0.1 in front of a loopback server: every byte
// arrives delayMs after it was sent, in either direction, and a new connection costs its
// handshake's round trip too, as over a real network. For benchmarks of crawls over a
// network's delay.
class DelayRelay {
  public:
    DelayRelay() = default;
    ~DelayRelay() { Stop(); }
    DelayRelay(const DelayRelay&) = delete;
    DelayRelay& operator=(const DelayRelay&) = delete;

    // Starts relaying to 127.0.0.1:targetPort. False with a reason otherwise.
    [[nodiscard]] bool Start(std::uint16_t targetPort, std::uint32_t delayMs, std::string& error);
    void Stop();

    [[nodiscard]] std::uint16_t Port() const { return port; }

  private:
    ChildProcess process;
    std::uint16_t port = 0;
};

}  // namespace bw::test
