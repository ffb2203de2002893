#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "crawl/http_crawl_settings.h"
#include "crawl/page_rule_settings.h"
#include "crawl/source_kind.h"
#include "sitetree/tree_types.h"

namespace bw {

// What one run of the batch program is asked for, as its command line gives it. Texts are
// UTF-8 as given.
struct BatchOptions {
    // A project file (.bwproj): the crawl's source and settings come from it and the user's
    // choices in it apply to the crawl; given instead of a source.
    std::string projectFile;
    // The crawl is stored back into the project file.
    bool saveProject = false;
    SourceKind source = SourceKind::HTTP;
    // HTTP: the site's address; LOCAL: the folder that holds the site image; FTP: the server.
    std::string target;
    // LOCAL and FTP: the site's domain.
    std::string domain;
    // FTP: the user name the server is logged in with.
    std::string ftpUser;
    // FTP (the command line's or a project's server): the file whose first line is the
    // password; empty when it comes from the environment or the terminal.
    std::string passwordFile;
    // HTTP: how the crawl treats the server (connections at once, the pause, certificates).
    HttpCrawlSettings http;
    // Every source: robots.txt (HTTP, LOCAL), a folder's index file named by the folder's
    // address (LOCAL), and the exclusion rules, each of them usable.
    PageRuleSettings pageRules;
    // The folder the map goes into (it exists).
    std::string outputFolder = ".";
    // The processing log's file.
    std::string logFile = "LOG.txt";
    bool addLastModification = false;
    // The map gzip-compressed: sitemap.xml.gz.
    bool compress = false;
    // Given for every page (and the site's own entry) in place of the crawl's defaults.
    std::optional<ChangeFrequency> changeFrequency;
    std::optional<std::uint8_t> priorityPercent;
    // The crawl stops once it has read this many pages; the map holds what it read.
    std::optional<std::uint32_t> pageLimit;
    // A crawl stopped by a signal still writes the map of what it found.
    bool writePartial = false;
    // No progress and no summary line on standard error.
    bool quiet = false;
    // The summary as JSON on standard output.
    bool json = false;
};

// What reading the command line came to.
enum class ArgumentsOutcome : std::uint8_t {
    RUN,       // options are filled: crawl
    ANSWERED,  // --help or --version: text is for standard output, the program ends with 0
    BAD,       // text says what is wrong, for standard error
};

// Reads the batch program's command line (argv[0] is the program). Never throws.
ArgumentsOutcome ReadBatchArguments(int argc, const char* const* argv, BatchOptions& options,
                                    std::string& text);

}  // namespace bw
