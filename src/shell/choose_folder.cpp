#include "shell/choose_folder.h"

#include "platform/window/window_services.h"

namespace bw {

bool ChooseFolder(WindowHandle owner, std::u16string_view settingKey, std::u16string_view fallback,
                  std::u16string_view title, std::u16string& folder) {
    FolderRequest request;
    request.owner = owner;
    request.initialFolder = ReadSetting(settingKey);
    if (request.initialFolder.empty()) request.initialFolder = fallback;
    request.title = title;
    std::u16string chosen;
    if (!ChooseFolderDialog(request, chosen) || chosen.empty()) return false;
    WriteSetting(settingKey, chosen);
    folder = std::move(chosen);
    return true;
}

}  // namespace bw
