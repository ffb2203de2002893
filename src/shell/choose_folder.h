#pragma once
// The program's folder choices: the desktop's folder dialog, opening in the folder chosen
// last for the same purpose, which the program keeps between runs.

#include <string>
#include <string_view>

#include "platform/window/window_types.h"

namespace bw {

// What a folder is chosen for, by the key under which the last choice is kept.
inline constexpr std::u16string_view SITE_IMAGE_FOLDER_SETTING = u"folders/siteImage";
inline constexpr std::u16string_view MAP_FOLDER_SETTING = u"folders/siteMap";

// Opens the folder dialog over owner, in the folder last chosen under settingKey or, before
// the first choice, in fallback. True when the user accepted: folder holds the choice
// (without a trailing separator, a root keeps its "/"), which is kept under settingKey.
// False when cancelled: folder unchanged.
[[nodiscard]] bool ChooseFolder(WindowHandle owner, std::u16string_view settingKey,
                                std::u16string_view fallback, std::u16string_view title,
                                std::u16string& folder);

}  // namespace bw
