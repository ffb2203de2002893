#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "content/directory_probe.h"
#include "httpcrawl/pool_directory_probe.h"
#include "httpcrawl/site_address.h"
#include "httpcrawl/site_requests.h"
#include "platform/internet/fetch_pool.h"

namespace bw {

// The directory probe of a crawl that reads a site's files from somewhere else (an FTP
// server): the site's own web server, http:// and the site's host, asked one question at a
// time through a fetch pool of its own, as the HTTP crawl asks. One thread.
class SiteServerProbe final : public DirectoryProbe {
  public:
    // keepGoing is asked while a question waits; its false ends the question unanswered.
    explicit SiteServerProbe(std::function<bool()> keepGoing);

    // Makes the pool ready; true at once when it is. False, reason saying why, when libcurl
    // cannot.
    [[nodiscard]] bool Open(std::string& reason) { return pool.Open(reason); }
    // The site's host ("www.example.com"), before the first question.
    void SetHost(std::u16string host) { site.host = std::move(host); }

    [[nodiscard]] bool Ask(std::u16string_view address, std::u16string& answeredUrl,
                           std::u16string& location) override {
        return probe.Ask(address, answeredUrl, location);
    }

  private:
    FetchPool pool;
    SiteRequests requests{pool};
    SiteAddress site;
    PoolDirectoryProbe probe{requests, site};
};

}  // namespace bw
