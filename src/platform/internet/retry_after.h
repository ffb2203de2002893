#pragma once

#include <cstdint>
#include <string_view>

namespace bw {

// The wait a "Retry-After:" value asks for: delta-seconds ("120") or an HTTP date ("Sun, 06
// Nov 1994 08:49:37 GMT", compared with nowUnixSeconds; a date past gives 0). The wait is
// cut to maxMs. False, delayMs untouched, when the value reads as neither.
[[nodiscard]] bool RetryAfterDelay(std::string_view value, std::int64_t nowUnixSeconds,
                                   std::uint32_t maxMs, std::uint32_t& delayMs);

}  // namespace bw
