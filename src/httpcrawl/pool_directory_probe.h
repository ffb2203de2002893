#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "content/directory_probe.h"
#include "httpcrawl/site_address.h"

namespace bw {

class DirectoryIndexPages;
class SiteRequests;

// The directory probe of the HTTP crawl: the address asked with the site's scheme, through
// the crawl's requests (so each address is asked once, and a probe asked again is answered
// from memory), following redirects on the site (at most MAX_REDIRECTS in a row); the reply
// that ends them answers with its "Content-Location:", whatever its status. With pages by
// content, an address without extension whose redirects end in a 200 HTML reply (text/html or
// application/xhtml+xml) without a location is a page (PageAt). Bodies are not kept, except
// those of page addresses and of such pages, which a page of the crawl may still take.
class PoolDirectoryProbe final : public DirectoryProbe {
  public:
    // Room for the "Content-Location:" a server answers, in UTF-16 units with a terminator.
    static constexpr std::size_t LOCATION_CAPACITY = 1050;

    // requests and site must outlive the probe; the site may change between questions.
    PoolDirectoryProbe(SiteRequests& requests, const SiteAddress& site)
        : requests(requests), site(site) {}

    // Tells pages by their content from now on (the HTTP crawl does; a probe for a site read
    // from elsewhere does not).
    void AnswerPagesByContent() { pagesByContent = true; }
    // Tells pages every directory that answers with HTML (nullptr: none); must outlive the
    // probe.
    void TellDirectoryPages(DirectoryIndexPages* pages) { directoryPages = pages; }

    [[nodiscard]] bool Ask(std::u16string_view address, std::u16string& answeredUrl,
                           std::u16string& location) override;
    [[nodiscard]] bool PageAt(std::u16string_view address, std::u16string& pageUrl) override;
    // Starts asking address in the background unless it was asked before.
    bool Expect(std::u16string_view address) override;

    // Questions started so far (by Ask or Expect), each address once.
    [[nodiscard]] std::uint64_t QuestionsStarted() const { return questionsStarted; }

  private:
    // What Ask answered for an address, kept so that a link met again costs one lookup.
    struct Answer {
        bool answered = false;  // with a location
        std::u16string answeredUrl;
        std::u16string location;
        std::u16string pageUrl;  // a page by its content; empty: none
    };

    [[nodiscard]] const Answer& AnswerFor(std::u16string_view address);
    [[nodiscard]] Answer AskServer(std::u16string_view address);

    SiteRequests& requests;
    const SiteAddress& site;
    std::uint64_t questionsStarted = 0;
    bool pagesByContent = false;
    DirectoryIndexPages* directoryPages = nullptr;
    std::unordered_map<std::u16string, Answer> answers;
    std::unordered_set<std::u16string> expected;
};

}  // namespace bw
