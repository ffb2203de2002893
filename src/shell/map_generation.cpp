#include "shell/map_generation.h"

#include <optional>
#include <string>

#include "crawl/source_panel.h"
#include "shell/choose_folder.h"
#include "sitemap/site_map_writer.h"
#include "sitetree/panel/site_map_panel.h"

namespace bw {

void GenerateMapOfPanel(SiteMapPanel& panel, ProcessingLog& log, SourcePanel& pageCounter,
                        std::u16string_view startDirectory, bool compress) {
    SiteMapContext context(panel.tree(), log);
    context.addLastModification = panel.addLastModification() == 1;
    context.compress = compress;
    context.startDirectory = startDirectory;
    context.chooseFolder = [](std::u16string& folder, std::u16string_view title) {
        std::optional<std::u16string> slot(folder);
        if (!ChooseFolder(slot, title)) return false;
        folder = slot.value_or(std::u16string());
        return true;
    };
    context.showPageCounter = [&pageCounter](std::uint32_t written, std::uint32_t total) {
        pageCounter.ShowPageCounter(written, total);
    };
    (void)GenerateSiteMap(context);
}

}  // namespace bw
