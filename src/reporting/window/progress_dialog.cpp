#include "reporting/window/progress_dialog.h"

#include <unordered_map>

#include "platform/window/program_messages.h"
#include "platform/window/window_api.h"
#include "platform/window/window_messages.h"

namespace bw {
namespace {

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

void ExSiteMapProgrsrDlg::Layout(InstanceHandle instance, FontHandle font) {
    (void)PROGRESS_DIALOG.FillInto(dialog, instance, font);
    for (std::size_t index = 0; index < PROGRESS_CONTROL_COUNT; ++index) {
        (void)PROGRESS_CONTROLS[index].FillInto(controls[index], instance, font);
    }
}

bool ExSiteMapProgrsrDlg::CreateDialog() {
    DestroyDialog();
    WindowClass dialogClass;
    dialogClass.name = PROGRESS_DIALOG.className;
    dialogClass.procedure = ProgressWndProc;
    (void)RegisterWindowClass(dialogClass);  // registered by an earlier crawl: fine

    if (!dialog.Create(owner)) {
        return false;
    }
    ForgetShownValues();
    OpenDialogs()[dialog.window] = this;
    for (ControlDesc& control : controls) {
        if (!control.Create(dialog.window)) {
            DestroyDialog();
            return false;
        }
    }
    repaint.PaintNow(dialog.window);
    return true;
}

void ExSiteMapProgrsrDlg::DestroyDialog() {
    if (dialog.window == 0) {
        return;
    }
    OpenDialogs().erase(dialog.window);
    DestroyWindow(dialog.window);  // and its controls with it
    dialog.Forget();
    for (ControlDesc& control : controls) control.Forget();
}

void ExSiteMapProgrsrDlg::ForgetShownValues() {
    shownTexts.fill(std::nullopt);
    shownRanges.fill(std::nullopt);
    shownPositions.fill(std::nullopt);
}

void ExSiteMapProgrsrDlg::SetCellText(ProgressCell cell, std::u16string_view text) {
    std::optional<std::u16string>& shown = shownTexts[ControlIndexOf(cell)];
    if (shown == text) {
        repaint.Unchanged(dialog.window);
        return;
    }
    if (SetWindowText(CellWindow(cell), text)) {
        shown = text;
    }
    repaint.Changed(dialog.window);
}

void ExSiteMapProgrsrDlg::SetBarRange(ProgressBar bar, std::uint32_t total) {
    const std::size_t index = ControlIndexOf(bar);
    if (shownRanges[index] == total) {
        repaint.Unchanged(dialog.window);
        return;
    }
    SendMessage(Control(index), PBM_SETRANGE32, 0, static_cast<LParam>(total));
    shownRanges[index] = total;
    repaint.Changed(dialog.window);
}

void ExSiteMapProgrsrDlg::SetBarPosition(ProgressBar bar, std::uint32_t position) {
    const std::size_t index = ControlIndexOf(bar);
    if (shownPositions[index] == position) {
        repaint.Unchanged(dialog.window);
        return;
    }
    SendMessage(Control(index), PBM_SETPOS, position, 0);
    shownPositions[index] = position;
    repaint.Changed(dialog.window);
}

void ExSiteMapProgrsrDlg::SetOkEnabled(bool enabled) {
    EnableWindow(OkButton(), enabled);
    repaint.PaintNow(dialog.window);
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

}  // namespace bw
