#include "cli/batch_summary.h"

#include <nlohmann/json.hpp>

#include "sitetree/site_tree.h"

namespace bw {

PageFigures CountPages(const SiteTree& tree) {
    PageFigures figures;
    for (std::uint32_t index = 1; index <= tree.count(); ++index) {
        const TreeItem& item = tree.item(index);
        if (item.page.kind() != ItemKind::PAGE) continue;
        ++figures.found;
        if (item.inMap != 0) ++figures.inMap;
        if (item.page.visited() != 0 && item.page.state() != PageState::REACHED) {
            ++figures.failed;
        }
    }
    return figures;
}

std::string SummaryLine(const BatchSummary& summary) {
    std::string line = "brindlewick-cli: " + std::to_string(summary.pages.found) +
                       " pages found, " + std::to_string(summary.pages.inMap) + " in the map, " +
                       std::to_string(summary.pages.failed) + " failed; ";
    if (summary.filesWritten.empty()) {
        line += "no map written";
    } else {
        line += "wrote";
        for (const std::string& name : summary.filesWritten) {
            line += (&name == &summary.filesWritten.front() ? " " : ", ") + name;
        }
    }
    return line + "\n";
}

std::string SummaryJson(const BatchSummary& summary) {
    const nlohmann::ordered_json object = {
        {"exit_code", summary.exitCode},         {"outcome", summary.outcome},
        {"pages_found", summary.pages.found},    {"pages_in_map", summary.pages.inMap},
        {"pages_failed", summary.pages.failed},  {"map_folder", summary.mapFolder},
        {"files_written", summary.filesWritten}, {"log_file", summary.logFile},
    };
    // Names that are not UTF-8 are written with U+FFFD rather than failing the summary.
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace bw
