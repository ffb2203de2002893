#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bw {

// The port used when a host names none.
inline constexpr std::uint16_t HTTP_DEFAULT_PORT = 80;

// Splits a host as written in an address ("example.com", "localhost:8080", "[::1]:8080") into
// the name to resolve (brackets removed) and the port (HTTP_DEFAULT_PORT when none or an empty
// one is given). False when the name is empty or the port is not a number from 1 to 65535.
[[nodiscard]] bool SplitHostPort(std::string_view host, std::string& outName,
                                 std::uint16_t& outPort);

}  // namespace bw
