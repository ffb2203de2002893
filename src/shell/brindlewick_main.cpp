#include "shell/brindlewick_main.h"

#include <algorithm>
#include <array>

#include "platform/window/message_loop.h"
#include "platform/window/window_services.h"
#include "shell/application.h"
#include "shell/main_window.h"
#include "shell/program_resources.h"
#include "shell/string_table.h"

namespace bw {

namespace {

// Copies string id into buffer, cut to its capacity less the terminator.
void LoadString(InstanceHandle instance, std::uint16_t id,
                std::array<char16_t, RESOURCE_TEXT_CAPACITY>& buffer) {
    buffer.fill(u'\0');
    const char16_t* text = nullptr;
    if (!FindStringResource(instance, id, text)) return;
    std::u16string_view value(text);
    std::copy_n(value.begin(), std::min(value.size(), buffer.size() - 1), buffer.begin());
}

}  // namespace

void LoadProgramTexts(InstanceHandle instance) {
    LoadString(instance, STRING_WINDOW_TITLE, ProgramTexts().title);
    LoadString(instance, STRING_PRODUCT_BANNER, ProgramTexts().className);
}

int RunBrindlewick(InstanceHandle instance) {
    LoadProgramTexts(instance);
    if (!RegisterApplicationClasses(instance)) {
        MessageBox(0, u"Fail Registering of Application Window Classes", u"Failed", MB_ICONERROR);
        return 0;
    }
    AcceleratorHandle accelerators = LoadProgramAccelerators();
    Application application(instance);
    if (!application.initialised) return 0;
    theApplication = &application;
    if (!application.CreateWindows()) {
        theApplication = nullptr;
        return 1;
    }
    int exitCode = RunMessageLoop(accelerators);
    theApplication = nullptr;
    return exitCode;
}

}  // namespace bw
