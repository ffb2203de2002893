#include "ftpcrawl/window/ftp_credentials_dialog.h"

#include <algorithm>

#include "platform/codepage/wipe_text.h"
#include "platform/window/program_messages.h"
#include "platform/window/window_api.h"
#include "platform/window/window_styles.h"

namespace bw {

namespace {

constexpr char16_t CLASS_NAME[] = u"ExFTPModalDlgWnd";
constexpr std::uint32_t CHILD = WS_CHILD | WS_VISIBLE;
constexpr std::uint32_t PASSWORD_SHOWN = CHILD | ES_AUTOHSCROLL;
constexpr std::uint32_t PASSWORD_MASKED = PASSWORD_SHOWN | ES_PASSWORD;

}  // namespace

FtpCredentialsDialog::~FtpCredentialsDialog() {
    WipePassword();
    (void)SetWindowObject(dialogWindow.window, nullptr);
}

void FtpCredentialsDialog::WipePassword() { WipeText(ftpPassword); }

void FtpCredentialsDialog::Layout(InstanceHandle newInstance, FontHandle font) {
    instance = newInstance;
    // Fixed rows, each with a height and a class name: every fill succeeds.
    auto fill = [&](ControlDesc& desc, std::uint16_t x, std::uint16_t y, std::uint16_t width,
                    std::uint16_t height, const char16_t* className, std::uint32_t exStyle,
                    std::uint32_t style, const char16_t* text) {
        (void)desc.Fill(x, y, width, height, className, exStyle, style, font, text, instance);
    };
    fill(dialogWindow, 50, 50, 400, 190, CLASS_NAME, WS_EX_DLGMODALFRAME, WS_VISIBLE | WS_CAPTION,
         u"Set FTP Autentification Data");
    fill(userLabel, 20, 10, 100, 20, u"Static", 0, CHILD, u"User Name:");
    fill(userEdit, 120, 10, 250, 20, u"Edit", WS_EX_STATICEDGE, CHILD | ES_AUTOHSCROLL, u"");
    fill(passwordLabel, 20, 40, 100, 20, u"Static", 0, CHILD, u"Password:");
    fill(passwordEdit, 120, 40, 250, 20, u"Edit", WS_EX_STATICEDGE, PASSWORD_MASKED, u"");
    fill(hidePasswordBox, 120, 70, 250, 20, u"BUTTON", 0, CHILD | BS_CHECKBOX, u"Hide Password");
    fill(okButton, 90, 105, 100, 30, u"Button", 0, CHILD | BS_DEFPUSHBUTTON, u"OK");
    fill(cancelButton, 210, 105, 100, 30, u"Button", 0, CHILD | BS_PUSHBUTTON, u"Cancel");
}

bool FtpCredentialsDialog::Open(WindowHandle newOwner, std::u16string_view userName) {
    owner = newOwner;
    (void)RegisterWindowClass({CLASS_NAME, FtpDlgProc, 0, 0, 0, 0});  // kept from an earlier dialog
    dialogWindow.PlaceBesideOwner(owner);
    if (!dialogWindow.Create(owner)) return false;
    dialogId = dialogWindow.window;
    (void)SetWindowObject(dialogWindow.window, this);
    if (!CreateControls()) {
        dialogWindow.Clear();
        return false;
    }
    ftpUserName.clear();
    WipePassword();
    userNameGiven = false;
    passwordGiven = false;
    // The field reports the change, which accepts the name as typing it would.
    if (!userName.empty()) SetWindowText(userEdit.window, userName.substr(0, FTP_USER_NAME_LIMIT));
    EnableWindow(owner, false);
    return true;
}

bool FtpCredentialsDialog::CreateControls() {
    WindowHandle dialog = dialogWindow.window;
    if (!userLabel.Create(dialog) || !userEdit.Create(dialog)) return false;
    userEdit.ClearText();
    if (!passwordLabel.Create(dialog)) return false;
    passwordEdit.style = PASSWORD_MASKED;
    if (!passwordEdit.Create(dialog)) return false;
    passwordEdit.ClearText();
    if (!hidePasswordBox.Create(dialog)) return false;
    SendMessage(hidePasswordBox.window, BM_SETCHECK, BST_CHECKED, 0);
    hidePassword = true;
    if (!okButton.Create(dialog)) return false;
    okButton.Disable();
    if (!cancelButton.Create(dialog)) return false;
    (void)NameAfterLabel(userEdit.window, userLabel.window);
    (void)NameAfterLabel(passwordEdit.window, passwordLabel.window);
    return true;
}

void FtpCredentialsDialog::Close(bool confirmed) {
    (void)SetWindowObject(dialogWindow.window, nullptr);
    (void)dialogWindow.Destroy();
    for (ControlDesc* control : {&userLabel, &userEdit, &passwordLabel, &passwordEdit,
                                 &hidePasswordBox, &okButton, &cancelButton}) {
        control->Forget();
    }
    if (confirmed) {
        EnableWindow(owner, true);
        UpdateWindow(owner);
        SendMessage(owner, WM_EX_DIALOG_CONFIRMED, 1, HandleToLParam(dialogId));
    } else {
        BringWindowToTop(owner);
        EnableWindow(owner, true);
        UpdateWindow(owner);
    }
}

void FtpCredentialsDialog::TogglePasswordMask() {
    (void)passwordEdit.Destroy();
    bool masked = !hidePassword;
    SendMessage(hidePasswordBox.window, BM_SETCHECK, masked ? BST_CHECKED : BST_UNCHECKED, 0);
    hidePassword = masked;
    passwordEdit.style = masked ? PASSWORD_MASKED : PASSWORD_SHOWN;
    if (passwordEdit.Create(dialogWindow.window)) SetWindowText(passwordEdit.window, ftpPassword);
}

void FtpCredentialsDialog::FieldUpdated(ControlDesc& field, std::size_t limit,
                                        std::u16string& accepted, bool& given) {
    given = false;
    auto length = static_cast<std::size_t>(std::max(GetWindowTextLength(field.window), 0));
    if (length > limit) {
        // Raises EN_UPDATE again, which takes the restored text.
        SetWindowText(field.window, accepted);
        return;
    }
    std::u16string text = GetWindowTextString(field.window);
    WipeText(accepted);
    accepted = text;
    WipeText(text);
    given = length > 0;
    if (userNameGiven && passwordGiven) {
        okButton.Enable();
    } else {
        okButton.Disable();
    }
}

LResult FtpCredentialsDialog::FtpDlgProc(WindowHandle window, MessageId message, WParam wParam,
                                         LParam lParam) {
    if (FtpCredentialsDialog* dialog = WindowObject<FtpCredentialsDialog>(window)) {
        WindowHandle sender = LParamToHandle(lParam);
        std::uint16_t code = HighWord(wParam);
        if (message == WM_CLOSE) {
            dialog->Close(false);
            return 0;
        }
        if (message == WM_COMMAND && code == BN_CLICKED) {
            if (sender == dialog->okButton.window) {
                dialog->Close(true);
            } else if (sender == dialog->cancelButton.window) {
                dialog->Close(false);
            } else if (sender == dialog->hidePasswordBox.window) {
                dialog->TogglePasswordMask();
            }
        } else if (message == WM_COMMAND && code == EN_UPDATE) {
            if (sender == dialog->userEdit.window) {
                dialog->FieldUpdated(dialog->userEdit, FTP_USER_NAME_LIMIT, dialog->ftpUserName,
                                     dialog->userNameGiven);
            } else if (sender == dialog->passwordEdit.window) {
                dialog->FieldUpdated(dialog->passwordEdit, FTP_PASSWORD_LIMIT, dialog->ftpPassword,
                                     dialog->passwordGiven);
            }
        }
    }
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace bw
