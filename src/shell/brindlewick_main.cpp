#include "shell/brindlewick_main.h"

#include <cstdio>
#include <string>

#include "platform/codepage/utf8.h"
#include "platform/window/message_loop.h"
#include "platform/window/window_services.h"
#include "shell/application.h"
#include "shell/program_resources.h"
#include "shell/program_texts.h"

namespace bw {

int RunBrindlewick(InstanceHandle instance, const std::function<void(Application&)>& started) {
    LoadProgramTexts(instance);
    if (!RegisterApplicationClasses(instance)) {
        MessageBox(0, u"Fail Registering of Application Window Classes", u"Failed", MB_ICONERROR);
        return 0;
    }
    AcceleratorHandle accelerators = LoadProgramAccelerators();
    Application application(instance);
    if (!application.initialised) {
        if (application.startProblem.empty()) return 0;
        // Said on standard error too, for a start from a terminal.
        std::string line;
        AppendUtf16AsUtf8(application.startProblem, line);
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
        MessageBox(0, application.startProblem, ProgramTexts().title.data(), MB_ICONERROR);
        return 1;
    }
    if (!application.CreateWindows()) return 1;
    if (started) started(application);
    return RunMessageLoop(accelerators);
}

}  // namespace bw
