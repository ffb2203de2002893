#include "cli/batch_summary.h"

#include <nlohmann/json.hpp>

namespace bw {

std::string SummaryLine(const BatchSummary& summary) {
    std::string line = "brindlewick-cli: " + std::to_string(summary.pages.found) +
                       " pages found, " + std::to_string(summary.pages.inMap) + " in the map, " +
                       std::to_string(summary.pages.failed) + " failed";
    if (summary.pages.blocked > 0) {
        line += ", " + std::to_string(summary.pages.blocked) + " blocked by robots.txt";
    }
    line += "; ";
    if (summary.filesWritten.empty()) {
        line += "no map written";
    } else {
        line += "wrote";
        for (const std::string& name : summary.filesWritten) {
            line += (&name == &summary.filesWritten.front() ? " " : ", ") + name;
        }
    }
    if (const auto& project = summary.project) {
        line += "; project: " + std::to_string(project->counts.newPages) + " new, " +
                std::to_string(project->counts.keptPages) + " kept, " +
                std::to_string(project->counts.gonePages) + " gone, " +
                (project->saved ? "saved" : "not saved");
    }
    return line + "\n";
}

std::string SummaryJson(const BatchSummary& summary) {
    nlohmann::ordered_json object;
    object["exit_code"] = summary.exitCode;
    object["outcome"] = summary.outcome;
    object["pages_found"] = summary.pages.found;
    object["pages_reached"] = summary.pages.reached;
    object["pages_failed"] = summary.pages.failed;
    object["pages_blocked"] = summary.pages.blocked;
    object["pages_redirected"] = summary.pages.redirected;
    object["pages_in_map"] = summary.pages.inMap;
    object["page_limit_reached"] = summary.pageLimitReached;
    object["map_folder"] = summary.mapFolder;
    object["files_written"] = summary.filesWritten;
    object["log_file"] = summary.logFile;
    if (const auto& project = summary.project) {
        object["project_new"] = project->counts.newPages;
        object["project_kept"] = project->counts.keptPages;
        object["project_gone"] = project->counts.gonePages;
        object["project_saved"] = project->saved;
    }
    // Names that are not UTF-8 are written with U+FFFD rather than failing the summary.
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace bw
