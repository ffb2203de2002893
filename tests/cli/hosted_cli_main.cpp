// The batch program with the tests' host seam: BW_TEST_HOST ("name:port", or several joined
// by ",") sends the program's connections for each name to 127.0.0.1:port, as the desktop
// program's in-process tests do with ScopedHostOverride, so a site served on a loopback port
// can be crawled under the name its expected files carry. Everything else is the program
// itself.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cli/batch_program.h"
#include "platform/net/host_override.h"

int main(int argc, char** argv) {
    if (const char* hosts = std::getenv("BW_TEST_HOST")) {
        std::string_view rest(hosts);
        while (!rest.empty()) {
            const std::string_view mapping = rest.substr(0, rest.find(','));
            rest.remove_prefix(std::min(rest.size(), mapping.size() + 1));
            const std::size_t colon = mapping.rfind(':');
            if (colon == std::string_view::npos) continue;
            const auto port = static_cast<std::uint16_t>(
                std::strtoul(std::string(mapping.substr(colon + 1)).c_str(), nullptr, 10));
            bw::SetHostOverride(mapping.substr(0, colon), port);
        }
    }
    return bw::RunBatchProgram(argc, argv);
}
