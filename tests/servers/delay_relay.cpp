#include "servers/delay_relay.h"

#include <signal.h>

namespace bw::test {
bool DelayRelay::Start(std::uint16_t targetPort, std::uint32_t delayMs, std::string& error) {
    return StartAnnouncingServer(process,
                                 {BW_TEST_PYTHON, BW_DELAY_RELAY_SCRIPT, std::to_string(targetPort),
                                  std::to_string(delayMs)},
                                 "the delaying relay", port, error);
}

void DelayRelay::Stop() {
    process.Stop(SIGTERM);
    port = 0;
}

}  // namespace bw::test
