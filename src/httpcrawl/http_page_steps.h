#pragma once

#include <cstdint>
#include <string_view>

#include "content/link_extraction.h"
#include "content/link_targets.h"
#include "platform/internet/http_response.h"

namespace bw {

class PageInfo;
class ProcessingLog;
struct RedirectEnd;

// The steps the HTTP crawl takes for every page it reads, shared by the start pages and the
// page loop.

// Logs a fetch under the stage "Getting HTTP Page": "OK " + stage + detail, or "Failed " +
// stage + detail + ": " + why (FetchFailureText). A fetch the crawl's stop ended logs
// nothing. True on SUCCESS.
bool LogFetch(ProcessingLog& log, std::u16string_view detail, const HttpResponse& response);

// Logs where the redirects of a fetch (FollowRedirects) ended, under "Getting HTTP Page":
// without a redirect followed, as LogFetch does; else "OK " + stage + detail + "redirected
// to" + the address that answered (or "redirected to another site:" + the target), or
// "Failed " + stage + detail + why (the loop, the count, or the failure of the address that
// answered, after "redirected to" + its address). True when an address answered with
// SUCCESS.
bool LogRedirectEnd(ProcessingLog& log, std::u16string_view detail, const RedirectEnd& end);

// A successful reply with a body whose Content-Type is text/html or application/xhtml+xml.
[[nodiscard]] bool IsHtmlPage(const HttpResponse& response);

// Stores the reply's "Last-Modified:" date in info (hasDate, day, month, year) when it reads
// as a real calendar date. False, info untouched, when there is no such date.
bool StoreModificationDate(const HttpResponse& response, PageInfo& info);

// Decodes the body of a successful fetch (the page's declaration, then the reply's
// Content-Type charset, then the undeclared rules) and extracts its links for page, read
// from pageAddress, in mode, with what the reply's headers ask of crawlers
// (ReadReplyDirectives); what the page asks is left in targets.scan.directives. False when
// there is no text to read (an empty body).
bool ReadPageLinks(LinkTargets targets, std::uint32_t page, std::u16string_view pageAddress,
                   const HttpResponse& response, LinkMode mode);

}  // namespace bw
