#include "httpcrawl/user_agent.h"

namespace bw {

std::string HttpUserAgent() { return "Brindlewick/" BW_PROGRAM_VERSION; }

}  // namespace bw
