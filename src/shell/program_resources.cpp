#include "shell/program_resources.h"

#include "platform/window/menus.h"
#include "platform/window/message_loop.h"

namespace bw {

void RegisterProgramMenu() {
    RegisterMenu(MENU_MAIN, {{u"&File", {{u"E&xit", COMMAND_EXIT}}},
                             {u"&Options", {{u"&Crawl Options ...", COMMAND_CRAWL_OPTIONS}}},
                             {u"&About", {{u"&About ...", COMMAND_ABOUT}}}});
}

AcceleratorHandle LoadProgramAccelerators() {
    return CreateAcceleratorTable({{u'?', true, COMMAND_ABOUT}, {u'/', true, COMMAND_ABOUT}});
}

}  // namespace bw
