#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bw {

// One of the user's exclusion rules: a pattern on a page's address path and what it does to
// the pages it matches.
struct ExclusionRule {
    enum class Syntax : std::uint8_t {
        // '*' for any run of characters within a path segment, "**" for any run across them;
        // the whole path from the site's top matches.
        PATH_PATTERN = 0,
        // A regular expression (RE2's syntax) found anywhere in the path.
        REGULAR_EXPRESSION = 1,
    };
    enum class Action : std::uint8_t {
        DO_NOT_CRAWL = 0,      // the page is filed as excluded and never read
        LEAVE_OUT_OF_MAP = 1,  // the page is read, its links followed, and it is left unchecked
    };

    std::u16string pattern{};
    Syntax syntax = Syntax::PATH_PATTERN;
    Action action = Action::DO_NOT_CRAWL;

    bool operator==(const ExclusionRule&) const = default;
};

// Which pages a crawl reads and maps, whatever its source: the user's choice, kept between
// runs.
struct PageRuleSettings {
    // Reads the site's robots.txt and keeps the crawl from the pages it disallows for the
    // program.
    bool obeyRobotsTxt = true;
    // In a site image (a folder or an FTP server), names a directory's index file
    // (index.html, else index.htm, else index.php) in the map by the directory's address
    // ("http://host/docs/") rather than by its own name.
    bool indexFileAsDirectory = false;
    // In an HTTP crawl, keeps a directory's index page named in the map by its own address
    // ("http://host/docs/index.html"); unless set, an index page that the directory's own
    // address serves too is named by the directory's ("http://host/docs/").
    bool httpIndexFileByName = false;
    // The user's exclusion rules, in the order given; a "do not crawl" rule wins over a
    // "leave out of the map" one that matches the same page.
    std::vector<ExclusionRule> exclusionRules{};

    bool operator==(const PageRuleSettings&) const = default;
};

}  // namespace bw
