#pragma once

#include <string>
#include <string_view>

namespace bw {

// What a page asks of crawlers about itself: from its robots meta elements and its canonical
// link element (and, where a server sends them, the reply's headers of the same meaning).
struct PageDirectives {
    bool noindex = false;   // leave the page out of an index
    bool nofollow = false;  // do not follow its links
    // The site's address that the page names as its canonical one (absolute, its fragment and
    // query dropped and its path decoded as link addresses are); empty when it names none.
    std::u16string canonical;

    void Clear() {
        noindex = false;
        nofollow = false;
        canonical.clear();
    }
};

// Reads a list of robots directives (a robots meta element's content, words separated by
// commas or whitespace, in any letter case) into directives: "noindex" and "nofollow" set
// their flag, "none" both; other words ("index", "follow", "all", "max-snippet:0", ...) change
// nothing, and nothing is ever cleared.
void ReadRobotsDirectives(std::u16string_view words, PageDirectives& directives);

}  // namespace bw
