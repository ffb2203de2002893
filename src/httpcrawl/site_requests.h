#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/internet/fetch_pool.h"

namespace bw {

class SiteRobots;

// Every request of one crawl, by address: an address is asked at most once, through the
// crawl's pool, and its answer is kept for every later question about it (a start page read
// twice, a directory link met again, a redirect met again). A body is kept until its page
// takes it (Release); the status and the locations stay for the whole crawl. An address the
// site's robots.txt disallows is never fetched: it is answered at once as REFUSED, with
// "Blocked by robots.txt: " and the rule as its failure text. One thread.
class SiteRequests {
  public:
    // pool must outlive this object.
    explicit SiteRequests(FetchPool& pool) : pool(pool) {}

    // The robots.txt every later address is asked of (nullptr: none); must outlive this
    // object.
    void SetRobots(const SiteRobots* rules) { robots = rules; }

    // Starts fetching url unless it was asked before; the pool runs it in the background.
    void Expect(const std::string& url);
    [[nodiscard]] bool Asked(const std::string& url) const { return entries.contains(url); }

    // The answer for url, fetched first (and waited for) when it was not asked before; STOPPED
    // once the pool has stopped. The reference stays valid for the life of this object;
    // Release empties its body.
    [[nodiscard]] const HttpResponse& Answer(const std::string& url);

    // url's answer when it has arrived and been collected (CollectArrived), else nullptr;
    // asks nothing.
    [[nodiscard]] const HttpResponse* Arrived(const std::string& url) const;

    // The body and failure text of url's answer are no longer needed: they are freed, the
    // rest stays.
    void Release(const std::string& url);

    // Takes the answers that have arrived in the background, so that their bodies count in
    // HeldBytes; returns at once.
    void CollectArrived();

    // Bytes of the bodies kept (those collected and not released).
    [[nodiscard]] std::uint64_t HeldBytes() const { return heldBytes; }
    // Addresses asked whose answers are still to come.
    [[nodiscard]] std::size_t Running() const { return running.size(); }

  private:
    struct Entry {
        FetchId fetch = 0;  // 0 once answered
        HttpResponse response;
    };

    void Settle(const std::string& url, Entry& entry);

    FetchPool& pool;
    const SiteRobots* robots = nullptr;
    std::unordered_map<std::string, Entry> entries;
    std::vector<std::string> running;
    std::uint64_t heldBytes = 0;
};

}  // namespace bw
