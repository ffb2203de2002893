#include "shell/brindlewick_main.h"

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
    if (!application.initialised) return 0;
    if (!application.CreateWindows()) return 1;
    if (started) started(application);
    return RunMessageLoop(accelerators);
}

}  // namespace bw
