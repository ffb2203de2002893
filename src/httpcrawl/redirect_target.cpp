#include "httpcrawl/redirect_target.h"

#include "content/link_address.h"
#include "content/utf8_text.h"
#include "platform/internet/canonical_url.h"

namespace bw {
namespace {

// Room for a canonical address, in UTF-16 units with a terminator.
constexpr std::size_t CANONICAL_CAPACITY = 2100;

}  // namespace

bool IsRedirect(const HttpResponse& response) {
    const long status = response.status;
    return (status == 301 || status == 302 || status == 303 || status == 307 || status == 308) &&
           response.location.has_value();
}

bool RedirectTarget(std::string_view url, const HttpResponse& response, std::string& target) {
    if (!IsRedirect(response)) return false;
    std::u16string address;
    std::u16string canonical;
    if (!ResolveLinkAddress(Utf8ToWide(url), Utf8ToWide(*response.location), address) ||
        !InternetCanonicalizeUrl(address, CANONICAL_CAPACITY, canonical)) {
        return false;
    }
    target = WideToUtf8(canonical);
    return true;
}

}  // namespace bw
