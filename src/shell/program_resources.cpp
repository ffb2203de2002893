#include "shell/program_resources.h"

#include "platform/window/menus.h"
#include "platform/window/message_loop.h"

namespace bw {

std::vector<MenuItem> FileMenuItems(const std::vector<std::u16string>& recentProjects) {
    std::vector<MenuItem> items = {{u"&New Project", COMMAND_NEW_PROJECT},
                                   {u"&Open Project ...", COMMAND_OPEN_PROJECT},
                                   {u"&Save Project", COMMAND_SAVE_PROJECT},
                                   {u"Save Project &As ...", COMMAND_SAVE_PROJECT_AS},
                                   {u"Remove &Gone Pages", COMMAND_REMOVE_GONE_PAGES},
                                   {u"", 0}};
    for (std::size_t at = 0; at < recentProjects.size(); ++at) {
        const std::string number = std::to_string(at + 1);
        items.push_back(
            {u"&" + std::u16string(number.begin(), number.end()) + u" " + recentProjects[at],
             static_cast<std::uint16_t>(COMMAND_RECENT_PROJECT + at)});
    }
    if (!recentProjects.empty()) items.push_back({u"", 0});
    items.push_back({u"E&xit", COMMAND_EXIT});
    return items;
}

void RegisterProgramMenu() {
    RegisterMenu(MENU_MAIN, {{u"&File", FileMenuItems({})},
                             {u"&Options", {{u"&Crawl Options ...", COMMAND_CRAWL_OPTIONS}}},
                             {u"&About", {{u"&About ...", COMMAND_ABOUT}}}});
}

AcceleratorHandle LoadProgramAccelerators() {
    return CreateAcceleratorTable({{u'?', true, COMMAND_ABOUT}, {u'/', true, COMMAND_ABOUT}});
}

}  // namespace bw
