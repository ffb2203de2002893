#pragma once
// The plausibility test of an address or domain as typed (without its scheme, though a
// scheme does not make it fail).

#include <cstddef>
#include <string_view>

#include "platform/window/window_types.h"

namespace bw {

inline constexpr std::size_t MIN_TYPED_ADDRESS_LENGTH = 5;
inline constexpr std::size_t MAX_TYPED_ADDRESS_LENGTH = 289;

// True when text is 5 to 289 units long, has a last dot that is not its first character,
// no first slash within two units after that dot, two to four units after the dot when it
// has no slash, and at least two units between the last two dots, the earlier of which is
// not the first character. A ":port" after the host is not counted in that rule, and a host
// that is an IPv4 address ("192.0.2.7") passes it.
[[nodiscard]] bool IsPlausibleAddress(std::u16string_view text);
// The same test on the text of an edit window.
[[nodiscard]] bool ValidateAddressText(WindowHandle edit);

}  // namespace bw
