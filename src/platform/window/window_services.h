#pragma once
// Services the program asks of the desktop: the screen size, message boxes, the save-file
// dialog (used to choose a folder or a file to write), the open-file dialog, and opening an
// address in the user's browser.
// Each can be replaced, so that tests decide the answers and never block; a replacement
// stays until it is replaced again (an empty function restores the desktop's own).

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

// The save-file dialog: the user picks a folder and types (or keeps) a file name.
struct SaveFileRequest {
    std::u16string initialFolder;  // empty: the desktop's choice
    std::u16string fileName;       // preset in the name field
    std::u16string title;
};
struct SaveFileAnswer {
    std::u16string path;         // the full path accepted
    std::size_t fileOffset = 0;  // where the file name starts in path
};
using SaveFileService = std::function<bool(const SaveFileRequest&, SaveFileAnswer&)>;
// True when the user accepted a name; false when cancelled.
[[nodiscard]] bool GetSaveFileName(const SaveFileRequest& request, SaveFileAnswer& answer);
SaveFileService ReplaceSaveFileDialog(SaveFileService service);

// The open-file dialog: the user picks an existing file.
struct OpenFileRequest {
    std::u16string initialFolder;  // empty: the desktop's choice
    std::u16string title;
    std::u16string filter;  // the files shown, as "Projects (*.bwproj)"; empty: every file
};
using OpenFileService = std::function<bool(const OpenFileRequest&, std::u16string& path)>;
// True when the user picked a file: path is its full path; false when cancelled.
[[nodiscard]] bool GetOpenFileName(const OpenFileRequest& request, std::u16string& path);
OpenFileService ReplaceOpenFileDialog(OpenFileService service);

using OpenAddressService = std::function<bool(std::u16string_view address)>;
// Opens the address with the desktop's handler for it; true when that was started.
bool OpenAddress(std::u16string_view address);
OpenAddressService ReplaceOpenAddress(OpenAddressService service);

}  // namespace bw
