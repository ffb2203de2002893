#pragma once

#include <string>
#include <string_view>

namespace bw {

// Asks the site's server which page a directory or extension-less address stands for. The
// HTTP crawl hands link extraction one over its fetch pool; a crawl without a server to ask
// hands none, and such links are filed without being resolved.
class DirectoryProbe {
  public:
    virtual ~DirectoryProbe() = default;

    // address: from the host on ("www.example.com/docs/"). Success: answeredUrl is the
    // address whose reply answered (after redirects) and location its "Content-Location:".
    // False when the address cannot be asked, the request fails or names no location.
    [[nodiscard]] virtual bool Ask(std::u16string_view address, std::u16string& answeredUrl,
                                   std::u16string& location) = 0;

    // After Ask answered false for address: true, with pageUrl the address that answered (after
    // redirects on the site), when the address is a page by its content (an address without
    // extension that answered with HTML). False by default: a probe that does not tell pages
    // by their content.
    [[nodiscard]] virtual bool PageAt(std::u16string_view address, std::u16string& pageUrl);

    // address (as Ask takes it) is likely to be asked soon: a probe that can ask several
    // questions at once may start this one. True when it started a question not asked before.
    // Asks nothing by default.
    virtual bool Expect(std::u16string_view address);
};

}  // namespace bw
