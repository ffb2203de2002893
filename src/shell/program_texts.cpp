#include "shell/program_texts.h"

#include <algorithm>
#include <string_view>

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

ResourceTexts& ProgramTexts() {
    static ResourceTexts texts;
    return texts;
}

void LoadProgramTexts(InstanceHandle instance) {
    LoadString(instance, STRING_WINDOW_TITLE, ProgramTexts().title);
    LoadString(instance, STRING_PRODUCT_BANNER, ProgramTexts().className);
}

}  // namespace bw
