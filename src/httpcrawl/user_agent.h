#pragma once

#include <string>

namespace bw {

// The User-Agent of every request the HTTP crawl sends: the program's name and version
// ("Brindlewick/0.1.0").
[[nodiscard]] std::string HttpUserAgent();

}  // namespace bw
