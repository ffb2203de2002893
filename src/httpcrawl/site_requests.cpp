#include "httpcrawl/site_requests.h"

#include <algorithm>

#include "httpcrawl/site_robots.h"

namespace bw {

void SiteRequests::Expect(const std::string& url) {
    if (entries.contains(url)) return;
    Entry& entry = entries[url];
    if (const RobotsRule* rule = robots != nullptr ? robots->BlockingRule(url) : nullptr) {
        entry.response.outcome = FetchOutcome::REFUSED;
        entry.response.failureText = "Blocked by robots.txt: " + rule->text;
        return;
    }
    entry.fetch = pool.Add(url);
    running.push_back(url);
}

const HttpResponse& SiteRequests::Answer(const std::string& url) {
    Expect(url);
    Entry& entry = entries.at(url);
    if (entry.fetch != 0) {
        pool.Wait(entry.fetch);
        Settle(url, entry);
    }
    return entry.response;
}

const HttpResponse* SiteRequests::Arrived(const std::string& url) const {
    const auto found = entries.find(url);
    return found == entries.end() || found->second.fetch != 0 ? nullptr : &found->second.response;
}

void SiteRequests::Settle(const std::string& url, Entry& entry) {
    entry.response = pool.Take(entry.fetch);
    entry.fetch = 0;
    heldBytes += entry.response.bodyLength;
    running.erase(std::find(running.begin(), running.end(), url));
}

void SiteRequests::Release(const std::string& url) {
    const auto found = entries.find(url);
    if (found == entries.end() || found->second.fetch != 0) return;
    HttpResponse& response = found->second.response;
    heldBytes -= response.bodyLength;
    response.body.reset();
    response.bodyLength = 0;
    response.failureText.reset();
}

void SiteRequests::CollectArrived() {
    pool.Pump();
    for (std::size_t i = running.size(); i-- > 0;) {
        const std::string url = running[i];
        Entry& entry = entries.at(url);
        if (pool.IsDone(entry.fetch)) Settle(url, entry);
    }
}

}  // namespace bw
