#include "servers/delay_relay.h"

#include <cstdio>

#include <signal.h>

namespace bw::test {
namespace {

constexpr std::uint32_t START_TIMEOUT_MS = 20'000;

}  // namespace

bool DelayRelay::Start(std::uint16_t targetPort, std::uint32_t delayMs, std::string& error) {
    if (!process.Start({BW_TEST_PYTHON, BW_DELAY_RELAY_SCRIPT, std::to_string(targetPort),
                        std::to_string(delayMs)},
                       true, error)) {
        return false;
    }
    std::string line;
    unsigned announced = 0;
    if (!process.ReadLine(line, START_TIMEOUT_MS) ||
        std::sscanf(line.c_str(), "PORT %u", &announced) != 1 || announced == 0 ||
        announced > 65535) {
        error = "the delaying relay did not announce its port (got \"" + line + "\")";
        process.Stop(SIGKILL);
        return false;
    }
    port = static_cast<std::uint16_t>(announced);
    return true;
}

void DelayRelay::Stop() {
    process.Stop(SIGTERM);
    port = 0;
}

}  // namespace bw::test
