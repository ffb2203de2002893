#pragma once

#include <cstddef>

#include "content/directory_probe.h"
#include "httpcrawl/site_address.h"

namespace bw {

class FetchPool;

// The directory probe of the HTTP crawl: the address asked with the site's scheme, through
// the crawl's pool, following redirects on the site (at most MAX_REDIRECTS in a row); the
// reply that ends them answers with its "Content-Location:", whatever its status.
class PoolDirectoryProbe final : public DirectoryProbe {
  public:
    // Room for the "Content-Location:" a server answers, in UTF-16 units with a terminator.
    static constexpr std::size_t LOCATION_CAPACITY = 1050;

    // pool and site must outlive the probe; the site may change between questions.
    PoolDirectoryProbe(FetchPool& pool, const SiteAddress& site) : pool(pool), site(site) {}

    [[nodiscard]] bool Ask(std::u16string_view address, std::u16string& answeredUrl,
                           std::u16string& location) override;

  private:
    FetchPool& pool;
    const SiteAddress& site;
};

}  // namespace bw
