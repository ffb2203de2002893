#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bw {

// Longest host HostOfAddress hands back; longer hosts are cut here.
inline constexpr std::size_t MAX_HOST_LENGTH = 299;

// The host part of an address: whatever follows the last "//" met before the host ends
// (so "http://" and everything before it is dropped), up to the first single '/' or the
// end. A port or user part stays ("host:8080"). An address without "//" yields its part
// before the first '/'. Success: host (at most MAX_HOST_LENGTH characters). False when
// fewer than 4 characters are found; host is then untouched.
[[nodiscard]] bool HostOfAddress(std::u16string_view address, std::u16string& host);
// The same, with host a view into address.
[[nodiscard]] bool HostOfAddress(std::u16string_view address, std::u16string_view& host);

// The host that HostOfAddress finds in `hostText`, the text between the "//" and the '/'
// (or the end) that enclose it: hostText cut at MAX_HOST_LENGTH characters, as a view into
// it. False when it has fewer than 4 characters; host is then untouched.
[[nodiscard]] bool HostOfHostText(std::u16string_view hostText, std::u16string_view& host);

}  // namespace bw
