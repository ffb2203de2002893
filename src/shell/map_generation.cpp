#include "shell/map_generation.h"

#include <string>

#include "crawl/source_panel.h"
#include "platform/codepage/utf8.h"
#include "platform/files/file_status.h"
#include "platform/window/window_services.h"
#include "shell/choose_folder.h"
#include "sitemap/map_file_set.h"
#include "sitemap/site_map_writer.h"
#include "sitetree/panel/site_map_panel.h"

namespace bw {

namespace {

// Whether folder holds no sitemap.xml, or the user agrees to replace it.
bool MayWriteInto(WindowHandle owner, const std::u16string& folder) {
    std::string path;
    AppendUtf16AsUtf8(folder + u"/" + std::u16string(MapFileSet::MAP_FILE_NAME), path);
    FileStatus status;
    if (!StatusOf(path, status)) return true;
    const std::u16string question =
        u"This folder holds a sitemap.xml already:\n" + folder + u"\n\nReplace it?";
    return MessageBox(owner, question, u"Generate Site Map", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace

void GenerateMapOfPanel(WindowHandle owner, SiteMapPanel& panel, ProcessingLog& log,
                        SourcePanel& pageCounter, std::u16string_view startDirectory,
                        bool compress) {
    SiteMapContext context(panel.tree(), log);
    context.addLastModification = panel.addLastModification() == 1;
    context.compress = compress;
    context.startDirectory = startDirectory;
    // A "No" asks for another folder; cancelling the dialog ends the choice.
    context.chooseFolder = [owner](std::u16string& folder, std::u16string_view title) {
        const std::u16string fallback = folder;
        while (ChooseFolder(owner, MAP_FOLDER_SETTING, fallback, title, folder)) {
            if (MayWriteInto(owner, folder)) return true;
        }
        return false;
    };
    context.showPageCounter = [&pageCounter](std::uint32_t written, std::uint32_t total) {
        pageCounter.ShowPageCounter(written, total);
    };
    (void)GenerateSiteMap(context);
}

}  // namespace bw
