#pragma once

#include <string>
#include <string_view>

#include "content/robots_rules.h"
#include "httpcrawl/site_address.h"

namespace bw {

class ProcessingLog;
class SiteRequests;

// The robots.txt of the site an HTTP crawl reads, and the question every request of the crawl
// asks of it (SiteRequests refuses what it disallows, so a disallowed address is never
// fetched). Until Read, and for an address on another site, everything is allowed.
class SiteRobots {
  public:
    // Asks site's "/robots.txt" through requests (its redirects followed, to any site) and
    // logs it under "Getting HTTP Page" by its address: a file that answers is read and logged
    // with its Sitemap lines (LogRobotsRead); one that is missing (a 4xx status, or redirects
    // that end nowhere) allows everything and is not logged; one that fails (a 5xx status, no
    // reply, no connection, a time-out) is logged as failed with the reason and disallows
    // every page. Nothing is asked when site is the one read last.
    void Read(SiteRequests& requests, const SiteAddress& site, ProcessingLog& log);

    // The rule that keeps the crawl from url (absolute, UTF-8, as requests ask it); nullptr
    // when url is allowed or not on the site whose robots.txt was read.
    [[nodiscard]] const RobotsRule* BlockingRule(std::string_view url) const;

    [[nodiscard]] const RobotsRules& rules() const { return rules_; }

  private:
    SiteAddress site_;
    bool read_ = false;
    RobotsRules rules_;
};

}  // namespace bw
