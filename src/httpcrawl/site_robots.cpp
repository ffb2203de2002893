#include "httpcrawl/site_robots.h"

#include "content/robots_log.h"
#include "httpcrawl/fetch_failure_text.h"
#include "httpcrawl/redirect_chain.h"
#include "httpcrawl/redirect_target.h"
#include "httpcrawl/site_requests.h"
#include "reporting/processing_log.h"

namespace bw {
namespace {

constexpr std::u16string_view ROBOTS_PATH = u"/robots.txt";

// The server or the network failed (RFC 9309 "unreachable"), as opposed to a file that is
// simply not there.
bool Unreachable(const HttpResponse& response) {
    return response.outcome != FetchOutcome::SUCCESS && response.outcome != FetchOutcome::STOPPED &&
           (response.status == 0 || response.status >= 500);
}

}  // namespace

void SiteRobots::Read(SiteRequests& requests, const SiteAddress& site, ProcessingLog& log) {
    if (read_ && site.scheme == site_.scheme && site.IsHost(site_.host)) return;
    site_ = site;
    read_ = true;
    rules_ = RobotsRules();
    const std::string url = site.RequestUrl(ROBOTS_PATH);
    const RedirectEnd end = FollowRedirects(requests, url, requests.Answer(url), nullptr);
    if (end.kind != RedirectEnd::Kind::ANSWERED) return;
    const HttpResponse& response = *end.response;
    log.SelectStage(STAGE_HTTP_GET);
    const std::u16string address = ReadableAddress(url);
    if (response.outcome == FetchOutcome::SUCCESS) {
        rules_.Parse(response.body.value_or(std::string()));
        LogRobotsRead(log, address, rules_);
    } else if (Unreachable(response)) {
        log.LogFailure(address, FetchFailureText(response) + std::u16string(EVERY_PAGE_BLOCKED));
        rules_ = RobotsRules::DisallowAll("robots.txt cannot be read");
    }
    requests.Release(end.url);
}

const RobotsRule* SiteRobots::BlockingRule(std::string_view url) const {
    SiteAddress other;
    if (!read_ || rules_.rules().empty() || !SiteOfUrl(url, other) ||
        other.scheme != site_.scheme || !site_.IsHost(other.host)) {
        return nullptr;
    }
    const std::size_t pathStart = url.find('/', url.find("//") + 2);
    return rules_.BlockingRule(pathStart == std::string_view::npos ? std::string_view("/")
                                                                   : url.substr(pathStart));
}

}  // namespace bw
