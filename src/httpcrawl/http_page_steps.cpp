#include "httpcrawl/http_page_steps.h"

#include <string>

#include "content/content_kind.h"
#include "content/page_decoding.h"
#include "content/reply_directives.h"
#include "httpcrawl/fetch_failure_text.h"
#include "httpcrawl/redirect_chain.h"
#include "httpcrawl/redirect_target.h"
#include "platform/internet/http_date.h"
#include "reporting/processing_log.h"
#include "sitetree/tree_types.h"

namespace bw {

bool LogFetch(ProcessingLog& log, std::u16string_view detail, const HttpResponse& response) {
    if (response.outcome == FetchOutcome::STOPPED) return false;
    log.SelectStage(STAGE_HTTP_GET);
    if (response.outcome == FetchOutcome::SUCCESS) {
        log.LogStage(LOG_OK, detail);
        return true;
    }
    log.LogFailure(detail, FetchFailureText(response));
    return false;
}

bool LogRedirectEnd(ProcessingLog& log, std::u16string_view detail, const RedirectEnd& end) {
    if (end.kind == RedirectEnd::Kind::ANSWERED && end.redirects == 0) {
        return LogFetch(log, detail, *end.response);
    }
    const std::u16string target = ReadableAddress(end.url);
    log.SelectStage(STAGE_HTTP_GET);
    switch (end.kind) {
        case RedirectEnd::Kind::OTHER_SITE:
            log.LogStage(LOG_OK, detail, u"redirected to another site:", target);
            return false;
        case RedirectEnd::Kind::LOOP:
            log.LogFailure(detail, u"Redirects in a loop at " + target);
            return false;
        case RedirectEnd::Kind::TOO_MANY:
            log.LogFailure(detail, u"Redirected more than 10 times in a row");
            return false;
        case RedirectEnd::Kind::ANSWERED:
            break;
    }
    const HttpResponse& response = *end.response;
    if (response.outcome == FetchOutcome::STOPPED) return false;
    if (response.outcome != FetchOutcome::SUCCESS) {
        log.LogFailure(std::u16string(detail) + u" redirected to " + target,
                       FetchFailureText(response));
        return false;
    }
    log.LogStage(LOG_OK, detail, u"redirected to", target);
    return true;
}

bool IsHtmlPage(const HttpResponse& response) {
    if (response.outcome != FetchOutcome::SUCCESS || !response.body) return false;
    const ContentKind kind = ContentKindOf(response.contentType.value_or(std::string()));
    return kind == ContentKind::HTML || kind == ContentKind::XHTML;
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
    const ReplyDirectives reply = ReadReplyDirectives(response);
    ExtractLinks(targets, page, pageAddress, text, mode, &reply);
    return true;
}

}  // namespace bw
