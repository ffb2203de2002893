#pragma once

#include <string>

namespace bw {

// What the user asked the local crawl for, made once by the front end.
struct LocalCrawlRequest {
    // The folder that holds the site image, as typed or chosen.
    std::u16string folder;
    // The site's domain, as typed ("www.example.com"); its host names the site.
    std::u16string domain;
    // Reads robots.txt from the site folder and keeps the crawl from the pages it disallows
    // for the program.
    bool obeyRobotsTxt = true;
    // Names a folder's index file (index.html, else index.htm, else index.php) in the map by
    // the folder's address ("http://host/docs/") rather than by its own name.
    bool indexFileAsDirectory = false;
};

}  // namespace bw
