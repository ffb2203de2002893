#include "shell/source_inputs.h"

#include "platform/window/window_api.h"
#include "shell/application.h"

namespace bw {

std::u16string SourceInputs::AddressText() const {
    return GetWindowTextString(application.addressEdit.window);
}

std::u16string SourceInputs::DomainText() const {
    return GetWindowTextString(application.domainEdit.window);
}

std::u16string SourceInputs::LocalPathText() const {
    return GetWindowTextString(application.localPathEdit.window);
}

void SourceInputs::ShowPageCounter(std::uint32_t processed, std::uint32_t total) {
    (void)application.ShowPageCounter(processed, total);
}

void SourceInputs::Repaint() { UpdateWindow(application.sourcePanel.window); }

}  // namespace bw
