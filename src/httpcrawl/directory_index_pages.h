#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace bw {

class SiteTree;

// Finds the index pages of an HTTP site that are their directory's own page: a page named as an
// index file ("docs/index.html") whose body is the very body the directory's address
// ("docs/") answered with. Such a page is flagged DIRECTORY_ADDRESS, so that the map lists the
// directory and its index file once, by the directory's address. Either may be met first; both
// are told in the crawl's order, so the outcome does not depend on when answers arrive.
class DirectoryIndexPages {
  public:
    // tree must outlive this object.
    explicit DirectoryIndexPages(SiteTree& tree) : tree(tree) {}

    // The directory at url (absolute, ending in '/') answered with an HTML body.
    void NoteDirectory(const std::string& url, std::string_view body);
    // Page, read at url, whose name is an index file's, had this body.
    void NoteIndexPage(std::uint32_t page, const std::string& url, std::string_view body);

  private:
    struct Digest {
        std::size_t hash = 0;
        std::size_t length = 0;
        bool operator==(const Digest&) const = default;
    };
    struct IndexPage {
        std::uint32_t page = 0;
        Digest digest;
    };

    static Digest DigestOf(std::string_view body);
    void Match(std::uint32_t page);

    SiteTree& tree;
    std::unordered_map<std::string, Digest> directories;         // by directory address
    std::unordered_multimap<std::string, IndexPage> indexPages;  // by their directory's address
};

}  // namespace bw
