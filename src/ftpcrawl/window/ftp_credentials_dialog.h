#pragma once
// The FTP credentials dialog "Set FTP Autentification Data": user name (at most 50 units)
// and password (at most 30), masked unless "Hide Password" is unchecked. While it is open
// its owner is disabled. OK closes it, re-enables the owner and sends the owner
// WM_EX_DIALOG_CONFIRMED (1, dialogId); Cancel, or a close request from the window
// manager, closes it and re-enables the owner, sending nothing. The accepted texts stay in
// memory only, until the next opening empties them; the password is overwritten as soon as
// WipePassword is called (once the crawl that used it has returned). User-interface thread
// only.

#include <string>
#include <string_view>

#include "platform/window/control_desc.h"
#include "platform/window/window_types.h"

namespace bw {

inline constexpr std::size_t FTP_USER_NAME_LIMIT = 50;
inline constexpr std::size_t FTP_PASSWORD_LIMIT = 30;

class FtpCredentialsDialog {
  public:
    FtpCredentialsDialog() = default;
    // Overwrites the password before its memory is released.
    ~FtpCredentialsDialog();
    FtpCredentialsDialog(const FtpCredentialsDialog&) = delete;
    FtpCredentialsDialog& operator=(const FtpCredentialsDialog&) = delete;

    // Fills the descriptors (the dialog at 50, 50, the password field masked).
    void Layout(InstanceHandle instance, FontHandle font);
    // Shows the dialog 50 pixels right of and below the owner's top-left corner (at 0 on an
    // axis where that corner is off the screen), empties the accepted texts, fills the user
    // name field with userName when one is given (an open project's) and disables the
    // owner. False when a window cannot be created: nothing is shown, the owner stays
    // enabled.
    [[nodiscard]] bool Open(WindowHandle owner, std::u16string_view userName = {});
    static LResult FtpDlgProc(WindowHandle window, MessageId message, WParam wParam, LParam lParam);

    std::u16string_view UserName() const { return ftpUserName; }
    std::u16string_view Password() const { return ftpPassword; }
    // Overwrites the accepted password and empties it.
    void WipePassword();

    InstanceHandle instance = 0;
    ControlDesc userLabel;
    ControlDesc passwordLabel;
    WindowHandle owner = 0;
    ControlDesc dialogWindow;
    // The dialog window's handle, kept after it is destroyed, for WM_EX_DIALOG_CONFIRMED.
    WindowHandle dialogId = 0;
    ControlDesc userEdit;
    ControlDesc passwordEdit;
    ControlDesc hidePasswordBox;
    bool hidePassword = false;
    ControlDesc okButton;
    ControlDesc cancelButton;
    bool userNameGiven = false;
    bool passwordGiven = false;

  private:
    bool CreateControls();
    void Close(bool confirmed);
    void TogglePasswordMask();
    void FieldUpdated(ControlDesc& field, std::size_t limit, std::u16string& accepted, bool& given);

    std::u16string ftpUserName;
    std::u16string ftpPassword;
};

}  // namespace bw
