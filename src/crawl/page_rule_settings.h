#pragma once

namespace bw {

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

    bool operator==(const PageRuleSettings&) const = default;
};

}  // namespace bw
