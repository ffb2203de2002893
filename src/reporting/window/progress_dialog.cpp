#include "reporting/window/progress_dialog.h"

#include <unordered_map>

#include "platform/services/clock.h"
#include "platform/window/window_api.h"
#include "platform/window/window_messages.h"
#include "reporting/window/crawl_finished_message.h"

namespace bw {
namespace {

constexpr std::uint64_t REPAINT_INTERVAL_MS = 40;

// The object behind each open dialog window, for the class's procedure.
std::unordered_map<WindowHandle, ExSiteMapProgrsrDlg*>& OpenDialogs() {
    static std::unordered_map<WindowHandle, ExSiteMapProgrsrDlg*> dialogs;
    return dialogs;
}

}  // namespace

ExSiteMapProgrsrDlg::ExSiteMapProgrsrDlg() {
    figures.AttachView(this);
    figures.SetCrawlFinishedHandler([this] { SendMessage(owner, WM_EX_CRAWL_FINISHED, 0, 0); });
}

ExSiteMapProgrsrDlg::~ExSiteMapProgrsrDlg() {
    figures.AttachView(nullptr);
    DestroyDialog();
}

void ExSiteMapProgrsrDlg::Layout(InstanceHandle newInstance, FontHandle newFont) {
    instance = newInstance;
    font = newFont;
}

bool ExSiteMapProgrsrDlg::CreateDialog() {
    DestroyDialog();
    WindowClass dialogClass;
    dialogClass.name = std::u16string(PROGRESS_DIALOG.className);
    dialogClass.procedure = ProgressWndProc;
    (void)RegisterWindowClass(dialogClass);  // registered by an earlier crawl: fine

    dialog = CreateControl(PROGRESS_DIALOG, owner, instance, font);
    if (dialog == 0) {
        return false;
    }
    OpenDialogs()[dialog] = this;
    for (std::size_t index = 0; index < PROGRESS_CONTROL_COUNT; ++index) {
        controls[index] = CreateControl(PROGRESS_CONTROLS[index], dialog, instance, font);
        if (controls[index] == 0) {
            DestroyDialog();
            return false;
        }
    }
    Repaint(true);
    return true;
}

void ExSiteMapProgrsrDlg::DestroyDialog() {
    if (dialog == 0) {
        return;
    }
    OpenDialogs().erase(dialog);
    DestroyWindow(dialog);
    dialog = 0;
    controls.fill(0);
}

void ExSiteMapProgrsrDlg::SetCellText(ProgressCell cell, std::u16string_view text) {
    SetWindowText(CellWindow(cell), text);
    Repaint(false);
}

void ExSiteMapProgrsrDlg::SetBarRange(ProgressBar bar, std::uint32_t total) {
    SendMessage(controls[ControlIndexOf(bar)], PBM_SETRANGE32, 0, static_cast<LParam>(total));
    Repaint(false);
}

void ExSiteMapProgrsrDlg::SetBarPosition(ProgressBar bar, std::uint32_t position) {
    SendMessage(controls[ControlIndexOf(bar)], PBM_SETPOS, position, 0);
    Repaint(false);
}

void ExSiteMapProgrsrDlg::SetOkEnabled(bool enabled) {
    EnableWindow(OkButton(), enabled);
    Repaint(true);
}

LResult ExSiteMapProgrsrDlg::ProgressWndProc(WindowHandle window, MessageId message, WParam wParam,
                                             LParam lParam) {
    const auto found = OpenDialogs().find(window);
    if (found != OpenDialogs().end() && found->second->Handle(message, wParam, lParam)) {
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

bool ExSiteMapProgrsrDlg::Handle(MessageId message, WParam wParam, LParam lParam) {
    if (message == WM_COMMAND && HighWord(wParam) == BN_CLICKED &&
        LParamToHandle(lParam) == OkButton()) {
        figures.Close();
        return false;
    }
    if (message == WM_CLOSE) {
        // Without a close box the user ends a crawl only through OK; a window manager's
        // close request gets the same treatment, and none before the crawl is over.
        if (IsWindowEnabled(OkButton())) {
            figures.Close();
        }
        return true;
    }
    return false;
}

void ExSiteMapProgrsrDlg::Repaint(bool now) {
    const std::uint64_t time = ClockMilliseconds();
    if (dialog != 0 && (now || time - lastRepaint >= REPAINT_INTERVAL_MS)) {
        UpdateWindow(dialog);
        lastRepaint = time;
    }
}

}  // namespace bw
