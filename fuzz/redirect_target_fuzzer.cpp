// A redirect as a server may send it: line 1 is the address asked for, line 2 the status
// code, line 3 the Location value. A target the crawl would follow is an absolute http(s)
// address without fragment or query that canonicalises to itself, compares equal to itself,
// and reads back as a readable address.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "content/utf8_text.h"
#include "fuzz_support.h"
#include "httpcrawl/redirect_target.h"
#include "platform/internet/canonical_url.h"

namespace bw {
namespace {

constexpr std::size_t CANONICAL_CAPACITY = 2100;

void Check(std::string_view url, long status, std::string_view location) {
    HttpResponse response;
    response.status = status;
    response.outcome = FetchOutcome::FAILURE_STATUS;
    response.location.emplace(location);
    std::string target;
    if (!RedirectTarget(url, response, target)) return;
    BW_FUZZ_CHECK(IsRedirect(response));
    BW_FUZZ_CHECK(target.starts_with("http://") || target.starts_with("https://"));
    BW_FUZZ_CHECK(target.find('#') == std::string::npos);
    BW_FUZZ_CHECK(target.find('?') == std::string::npos);
    std::u16string again;
    BW_FUZZ_CHECK(InternetCanonicalizeUrl(Utf8ToWide(target), CANONICAL_CAPACITY, again));
    BW_FUZZ_CHECK(WideToUtf8(again) == target);
    BW_FUZZ_CHECK(SameAddressButScheme(target, target));
    BW_FUZZ_CHECK(!ReadableAddress(target).empty());
}

}  // namespace
}  // namespace bw

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto lines = bw::fuzz::SplitLines(bw::fuzz::AsBytes(data, size));
    if (lines.size() < 3) return 0;
    long status = 0;
    (void)std::from_chars(lines[1].data(), lines[1].data() + lines[1].size(), status);
    bw::Check(lines[0], status, lines[2]);
    // The same Location under every status a redirect may have.
    for (const long redirect : {301L, 302L, 303L, 307L, 308L})
        bw::Check(lines[0], redirect, lines[2]);
    return 0;
}
