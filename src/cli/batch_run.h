#pragma once

#include <functional>
#include <string_view>

#include "cli/batch_options.h"
#include "cli/progress_line.h"

namespace bw {

// Where a run of the batch program reports, besides its log file.
struct BatchConsole {
    // Bytes for standard output (the JSON summary) and standard error (progress, summary,
    // errors).
    std::function<void(std::string_view)> out;
    std::function<void(std::string_view)> err;
    // How progress is shown on standard error.
    ProgressStyle progressStyle = ProgressStyle::PLAIN;
};

// Crawls what options name through the programs' crawl entry points, logging into the log
// file they name, then writes the map into their output folder. With a project file the
// project names the source and its settings; a crawl that ran to its end then keeps the
// project's choices (MergeChoices, logged) and, when asked, is saved into the project before
// the map is written. An FTP server's password is found as FindFtpPassword finds it and wiped
// once the crawl ends. Answers the exit code (BatchExitCode): EXIT_BAD_ARGUMENTS when the log
// file, a folder, the project or an FTP password cannot be had (nothing was crawled),
// EXIT_CRAWL_FAILED when the crawl ended early or reached no page for the map
// (no map is written), EXIT_MAP_NOT_WRITTEN when writing the map failed (the old map, if
// any, stays), EXIT_STOPPED when SIGINT or SIGTERM stopped the crawl (the map of what was
// found written only with writePartial; a project neither kept nor saved; also when one came
// while the password was asked for),
// EXIT_PROJECT_NOT_SAVED when the map was written but the project could not be saved (the
// file there stays as it was), EXIT_MAP_WRITTEN otherwise; a crawl stopped at the page limit
// writes the map of what it read.
int RunBatch(const BatchOptions& options, const BatchConsole& console);

}  // namespace bw
