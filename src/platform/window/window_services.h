#pragma once
// Services the program asks of the desktop: the screen size, message boxes, the folder and
// file dialogs, opening an address in the user's browser, and the settings kept between runs.
// Each dialog can be replaced, so that tests decide the answers and never block; a
// replacement stays until it is replaced again (an empty function restores the desktop's own).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/window/window_types.h"

namespace bw {

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
// The primary screen's width or height in pixels; 0 for other indexes or no screen.
int GetSystemMetrics(int index);

inline constexpr std::uint32_t MB_OK = 0x00000000;
inline constexpr std::uint32_t MB_YESNO = 0x00000004;
inline constexpr std::uint32_t MB_ICONERROR = 0x00000010;
inline constexpr std::uint32_t MB_ICONQUESTION = 0x00000020;
inline constexpr std::uint32_t MB_ICONWARNING = 0x00000030;
inline constexpr int IDOK = 1;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

using MessageBoxService = std::function<int(WindowHandle owner, std::u16string_view text,
                                            std::u16string_view caption, std::uint32_t type)>;
// Shows a modal message box with OK, or with Yes and No (MB_YESNO; No is the default and
// answers Escape); answers the button pressed (IDOK, IDYES, IDNO).
int MessageBox(WindowHandle owner, std::u16string_view text, std::u16string_view caption,
               std::uint32_t type);
MessageBoxService ReplaceMessageBox(MessageBoxService service);

// The desktop's folder dialog: the user picks an existing folder.
struct FolderRequest {
    WindowHandle owner = 0;        // the window the dialog stands over; 0 none
    std::u16string initialFolder;  // empty: the desktop's choice
    std::u16string title;
};
using FolderService = std::function<bool(const FolderRequest&, std::u16string& folder)>;
// True when the user accepted a folder (its path, without a trailing separator unless it is
// the root); false when cancelled.
[[nodiscard]] bool ChooseFolderDialog(const FolderRequest& request, std::u16string& folder);
FolderService ReplaceFolderDialog(FolderService service);

// The desktop's file dialogs: the user picks an existing file to open, or a file to save
// (an existing one or a new name). Replacing an existing file is not asked here.
struct FileRequest {
    WindowHandle owner = 0;          // the window the dialog stands over; 0 none
    std::u16string initialFolder{};  // empty: the desktop's choice
    std::u16string fileName{};       // saving: preset in the name field
    std::u16string title{};
    std::u16string filter{};  // the files shown, as "Projects (*.bwproj)"; empty: every file
};
using FileService = std::function<bool(const FileRequest&, std::u16string& path)>;
// True when the user accepted a file (its full path); false when cancelled.
[[nodiscard]] bool ChooseFileToOpen(const FileRequest& request, std::u16string& path);
[[nodiscard]] bool ChooseFileToSave(const FileRequest& request, std::u16string& path);
FileService ReplaceOpenFileDialog(FileService service);
FileService ReplaceSaveFileDialog(FileService service);

// The user's settings file ($XDG_CONFIG_HOME/Brindlewick/Brindlewick.conf): a text per key.
// Empty for a key never written.
[[nodiscard]] std::u16string ReadSetting(std::u16string_view key);
void WriteSetting(std::u16string_view key, std::u16string_view value);

using OpenAddressService = std::function<bool(std::u16string_view address)>;
// Opens the address with the desktop's handler for it; true when that was started.
bool OpenAddress(std::u16string_view address);
OpenAddressService ReplaceOpenAddress(OpenAddressService service);

}  // namespace bw
