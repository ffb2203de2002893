#include "httpcrawl/site_server_probe.h"

#include <utility>

#include "httpcrawl/user_agent.h"

namespace bw {
namespace {

FetchSettings ProbeSettings(std::function<bool()> keepGoing) {
    FetchSettings settings;
    settings.connections = 1;
    settings.userAgent = HttpUserAgent();
    settings.keepGoing = std::move(keepGoing);
    return settings;
}

}  // namespace

SiteServerProbe::SiteServerProbe(std::function<bool()> keepGoing)
    : pool(ProbeSettings(std::move(keepGoing))) {}

}  // namespace bw
