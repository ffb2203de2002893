#pragma once

#include <cstdint>
#include <string_view>

#include "content/link_extraction.h"
#include "content/link_targets.h"
#include "httpcrawl/http_fetch.h"
#include "httpcrawl/http_response.h"

namespace bw {

class PageInfo;
class ProcessingLog;

// The steps the HTTP crawl takes for every page it reads, shared by the start pages and the
// page loop.

// Fetches path (UTF-8) from host (UTF-8) within limits under the stage "Getting HTTP Page" and
// logs the outcome: "OK " + stage + detail, or "Failed " + stage + detail + ": " + why
// (FetchFailureText); a fetch that limits.keepGoing stopped is not logged.
// Answers what FetchPage answers; response holds its outputs.
[[nodiscard]] bool FetchLoggedPage(ProcessingLog& log, std::string_view host, std::string_view path,
                                   std::u16string_view detail, const FetchLimits& limits,
                                   HttpResponse& response);

// Stores the reply's "Last-Modified:" date in info (hasDate, day, month, year) when it reads
// as a real calendar date. False, info untouched, when there is no such date.
bool StoreModificationDate(const HttpResponse& response, PageInfo& info);

// Decodes the body of a successful fetch (the page's declaration, then the reply's
// Content-Type charset, then the undeclared rules) and extracts its links for page, read
// from pageAddress, in mode. False when there is no text to read (an empty body).
bool ReadPageLinks(LinkTargets targets, std::uint32_t page, std::u16string_view pageAddress,
                   const HttpResponse& response, LinkMode mode);

}  // namespace bw
