#include "httpcrawl/http_page_steps.h"

#include <string>

#include "content/page_decoding.h"
#include "httpcrawl/fetch_failure_text.h"
#include "httpcrawl/http_date.h"
#include "httpcrawl/http_fetch.h"
#include "reporting/processing_log.h"
#include "sitetree/tree_types.h"

namespace bw {

bool FetchLoggedPage(ProcessingLog& log, std::string_view host, std::string_view path,
                     std::u16string_view detail, const FetchLimits& limits,
                     HttpResponse& response) {
    log.SelectStage(STAGE_HTTP_GET);
    if (FetchPage(host, path, response, limits)) {
        log.LogStage(LOG_OK, detail);
        return true;
    }
    if (response.outcome == FetchOutcome::STOPPED) return false;
    log.LogFailure(detail, FetchFailureText(response));
    return false;
}

bool StoreModificationDate(const HttpResponse& response, PageInfo& info) {
    if (!response.lastModified) return false;
    HttpDate date;
    if (!ParseHttpDate(*response.lastModified, date) ||
        !IsCalendarDate(date.wYear, date.wMonth, date.wDay)) {
        return false;
    }
    info.day = static_cast<std::uint8_t>(date.wDay);
    info.month = static_cast<std::uint8_t>(date.wMonth);
    info.year = date.wYear;
    info.hasDate = 1;
    return true;
}

bool ReadPageLinks(LinkTargets targets, std::uint32_t page, std::u16string_view pageAddress,
                   const HttpResponse& response, LinkMode mode) {
    if (!response.body) return false;
    std::u16string text;
    if (!DecodePageText(*response.body, response.contentType.value_or(std::string()), text)) {
        return false;
    }
    ExtractLinks(targets, page, pageAddress, text, mode);
    return true;
}

}  // namespace bw
