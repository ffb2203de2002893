#include "content/session_directory_probe.h"

#include <string>

#include "platform/internet/canonical_url.h"
#include "platform/internet/internet_session.h"
#include "platform/internet/url_request.h"

namespace bw {

bool SessionDirectoryProbe::Ask(std::u16string_view address, std::u16string& answeredUrl,
                                std::u16string& location) {
    std::u16string requested;
    if (!InternetCanonicalizeUrl(u"http://" + std::u16string(address), ADDRESS_CAPACITY,
                                 requested)) {
        return false;
    }
    UrlRequest request;
    if (!session.OpenUrl(requested, request)) return false;
    if (!request.QueryHeader("Content-Location", LOCATION_CAPACITY, location)) return false;
    answeredUrl = request.Url();
    return true;
}

}  // namespace bw
