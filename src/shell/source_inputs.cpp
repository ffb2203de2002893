#include "shell/source_inputs.h"

#include "platform/window/window_api.h"
#include "shell/application.h"

namespace bw {

void SourceInputs::ShowPageCounter(std::uint32_t processed, std::uint32_t total) {
    (void)application.ShowPageCounter(processed, total);
}

void SourceInputs::Repaint() { UpdateWindow(application.sourcePanel.window); }

}  // namespace bw
