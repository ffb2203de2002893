#include "shell/about_dialog.h"

#include "platform/window/program_messages.h"
#include "platform/window/window_api.h"
#include "platform/window/window_services.h"
#include "platform/window/window_styles.h"
#include "shell/program_identity.h"

namespace bw {

namespace {

constexpr char16_t CLASS_NAME[] = u"ExAboutWnd";
constexpr std::uint32_t CHILD = WS_CHILD | WS_VISIBLE;

// The link's markup: the address in the anchor, where a quote would end it early, so it is
// written as %22 (the same address).
std::u16string LinkMarkupOf(std::u16string_view address) {
    std::u16string markup = u"<a href=\"";
    for (char16_t unit : address) {
        if (unit == u'"') {
            markup += u"%22";
        } else {
            markup += unit;
        }
    }
    markup += u"\">";
    markup += PRODUCT_LINK_TEXT;
    markup += u"</a>";
    return markup;
}

}  // namespace

AboutDialog::~AboutDialog() { (void)SetWindowObject(dialogWindow.window, nullptr); }

bool AboutDialog::Layout(InstanceHandle newInstance, FontHandle font, const char16_t* description,
                         const char16_t* banner, std::u16string_view productUrl) {
    if (description == nullptr || banner == nullptr) return false;
    instance = newInstance;
    productLink.Clear();
    if (!productUrl.empty()) {
        linkMarkup = LinkMarkupOf(productUrl);
        if (!productLink.Fill(10, 120, 680, 20, u"SysLink", 0, CHILD | SS_EDITCONTROL, font,
                              linkMarkup.c_str(), instance)) {
            return false;
        }
    }
    return dialogWindow.Fill(50, 50, 700, 260, CLASS_NAME, WS_EX_DLGMODALFRAME,
                             WS_VISIBLE | WS_CAPTION, font, u"About Brindlewick", instance) &&
           descriptionText.Fill(10, 10, 680, 100, u"Static", 0, CHILD | SS_EDITCONTROL, font,
                                description, instance) &&
           bannerText.Fill(10, 150, 680, 20, u"Static", 0, CHILD | SS_EDITCONTROL, font, banner,
                           instance) &&
           okButton.Fill(300, 180, 100, 30, u"Button", 0, CHILD | BS_DEFPUSHBUTTON, font, u"OK",
                         instance);
}

bool AboutDialog::Open(WindowHandle newOwner) {
    owner = newOwner;
    (void)RegisterWindowClass({CLASS_NAME, AboutWndProc, 0, 0, 0, 0});
    dialogWindow.PlaceBesideOwner(owner);
    // Owned by the main window, so that it stays above it.
    if (!dialogWindow.Create(owner)) return false;
    dialogId = dialogWindow.window;
    (void)SetWindowObject(dialogWindow.window, this);
    const bool hasLink = productLink.className != nullptr;
    if (!descriptionText.Create(dialogWindow.window) ||
        (hasLink && !productLink.Create(dialogWindow.window)) ||
        !bannerText.Create(dialogWindow.window) || !okButton.Create(dialogWindow.window)) {
        dialogWindow.Clear();
        return false;
    }
    EnableWindow(owner, false);
    return true;
}

void AboutDialog::Close() {
    (void)SetWindowObject(dialogWindow.window, nullptr);
    (void)dialogWindow.Destroy();
    for (ControlDesc* control : {&descriptionText, &productLink, &bannerText, &okButton})
        control->Forget();
    SendMessage(owner, WM_EX_DIALOG_CLOSED, 0, HandleToLParam(dialogId));
}

LResult AboutDialog::AboutWndProc(WindowHandle window, MessageId message, WParam wParam,
                                  LParam lParam) {
    if (AboutDialog* dialog = WindowObject<AboutDialog>(window)) {
        switch (message) {
            case WM_LBUTTONDOWN:
                BringWindowToTop(dialog->owner);
                BringWindowToTop(window);
                break;
            case WM_CLOSE:
                dialog->Close();
                return 0;
            case WM_COMMAND:
                if (HighWord(wParam) == BN_CLICKED &&
                    LParamToHandle(lParam) == dialog->okButton.window) {
                    dialog->Close();
                }
                break;
            case WM_NOTIFY: {
                const auto* header = reinterpret_cast<const NotifyHeader*>(lParam);
                bool fromLink = header->from == dialog->productLink.window;
                if (fromLink && (header->code == NM_CLICK || header->code == NM_RETURN)) {
                    (void)OpenAddress(reinterpret_cast<const LinkNotify*>(lParam)->url);
                }
                break;
            }
            default:
                break;
        }
    }
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace bw
