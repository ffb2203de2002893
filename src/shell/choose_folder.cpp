#include "shell/choose_folder.h"

#include "platform/window/window_services.h"
#include "shell/assign_string.h"

namespace bw {

bool ChooseFolder(std::optional<std::u16string>& slot, std::u16string_view title) {
    SaveFileRequest request;
    if (slot && slot->size() <= CHOOSE_FOLDER_CAPACITY) request.initialFolder = *slot;
    request.fileName = u"*";
    request.title = std::u16string(title);
    SaveFileAnswer answer;
    if (!GetSaveFileName(request, answer)) return false;
    std::size_t separator = answer.fileOffset == 0 ? 0 : answer.fileOffset - 1;
    std::u16string folder = answer.path.substr(0, std::min(separator, answer.path.size()));
    if (folder.empty() && separator < answer.path.size()) folder = u"/";
    return AssignString(folder, slot);
}

}  // namespace bw
