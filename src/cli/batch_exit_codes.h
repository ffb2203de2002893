#pragma once

namespace bw {

// The batch program's exit codes, for scripts and schedules.
enum BatchExitCode : int {
    EXIT_MAP_WRITTEN = 0,
    // The crawl ended early, or it reached no page for the map; no map is written.
    EXIT_CRAWL_FAILED = 1,
    EXIT_BAD_ARGUMENTS = 2,
    EXIT_MAP_NOT_WRITTEN = 3,
    // SIGINT or SIGTERM stopped the crawl; a map of what was found only when asked for.
    EXIT_STOPPED = 4,
    // The map was written, but the crawl could not be stored back into its project.
    EXIT_PROJECT_NOT_SAVED = 5,
};

}  // namespace bw
