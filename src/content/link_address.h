#pragma once

#include <string>
#include <string_view>

#include "content/url_reference.h"

namespace bw {

// Appends path with its %XX escapes decoded: each run of escapes is read as UTF-8 and every
// well-formed character in it is appended as itself, except controls, '/' and '%', whose
// escapes stay (decoding them would change what the address names). Escapes of ill-formed
// bytes stay as written; everything else is copied.
void AppendDecodedPath(std::u16string_view path, std::u16string& out);

// The address under which a link is filed: reference (an href or a server's location, ASCII
// white space around it ignored) resolved against base, with its fragment and query dropped
// and its path decoded (AppendDecodedPath): "http://host/docs/a b.html". False when the
// result is not an http or https address with an authority (other schemes, or a relative
// reference against a base that is not absolute); address is then untouched.
[[nodiscard]] bool ResolveLinkAddress(std::u16string_view base, std::u16string_view reference,
                                      std::u16string& address);
// The same with the base already split (SplitUrl), for many references against one base.
[[nodiscard]] bool ResolveLinkAddress(const UrlParts& base, std::u16string_view reference,
                                      std::u16string& address);
// The same, and the host of the address as HostOfAddress reads it (a view into address).
// False also when the address has no host, address then holding it.
[[nodiscard]] bool ResolveLinkAddressAndHost(const UrlParts& base, std::u16string_view reference,
                                             std::u16string& address, std::u16string_view& host);

}  // namespace bw
