#include "reporting/window/progress_dialog.h"

#include "platform/window/program_messages.h"
#include "platform/window/window_api.h"
#include "platform/window/window_messages.h"

namespace bw {
namespace {

static_assert(PROGRESS_CONTROL_COUNT <= PendingControlValues::CAPACITY);

constexpr std::size_t PAGE_BAR_INDEX = ControlIndexOf(ProgressBar::PAGE);
constexpr std::size_t PAGE_PERCENT_INDEX = ControlIndexOf(ProgressCell::PAGE_PERCENT);

// The cells that link extraction changes with every link or step of a page (the percentage
// and the link counts); the others change once per page at most.
bool IsPerLinkCell(ProgressCell cell) {
    return cell == ProgressCell::PAGE_PERCENT || cell >= ProgressCell::INNER_PAGE;
}

}  // namespace

ProgressDialog::ProgressDialog() {
    figures.AttachView(this);
    figures.SetCrawlFinishedHandler([this] { SendMessage(owner, WM_EX_CRAWL_FINISHED, 0, 0); });
}

ProgressDialog::~ProgressDialog() {
    figures.AttachView(nullptr);
    DestroyDialog();
}

void ProgressDialog::Layout(InstanceHandle instance, FontHandle font) {
    // Fixed rows, each with a height and a class name: every fill succeeds.
    (void)PROGRESS_DIALOG.FillInto(dialog, instance, font);
    for (std::size_t index = 0; index < PROGRESS_CONTROL_COUNT; ++index) {
        (void)PROGRESS_CONTROLS[index].FillInto(controls[index], instance, font);
    }
}

bool ProgressDialog::CreateDialog() {
    DestroyDialog();
    WindowClass dialogClass;
    dialogClass.name = PROGRESS_DIALOG.className;
    dialogClass.procedure = ProgressWndProc;
    (void)RegisterWindowClass(dialogClass);  // registered by an earlier crawl: fine

    if (!dialog.Create(owner)) {
        return false;
    }
    pending.Forget();
    pageStep = {};
    (void)SetWindowObject(dialog.window, this);
    for (ControlDesc& control : controls) {
        if (!control.Create(dialog.window)) {
            DestroyDialog();
            return false;
        }
    }
    // Every window was just made, so none of these can miss.
    for (const AccessibleControlName& named : PROGRESS_ACCESSIBLE_NAMES) {
        (void)SetAccessibleName(Control(named.index), named.name);
    }
    const auto handOver = [this] { HandOver(); };
    (void)SetWindowRefresher(dialog.window, handOver);
    for (std::size_t cell = 0; cell < PROGRESS_CELL_COUNT; ++cell) {
        (void)SetWindowRefresher(CellWindow(static_cast<ProgressCell>(cell)), handOver);
    }
    for (ProgressBar bar : {ProgressBar::SITE, ProgressBar::PAGE}) {
        (void)SetWindowRefresher(Control(ControlIndexOf(bar)), handOver);
    }
    repaint.PaintNow(dialog.window);
    return true;
}

void ProgressDialog::DestroyDialog() {
    if (dialog.window == 0) {
        return;
    }
    (void)SetWindowObject(dialog.window, nullptr);
    DestroyWindow(dialog.window);  // and its controls with it
    dialog.Forget();
    for (ControlDesc& control : controls) control.Forget();
}

template <typename Keep>
bool ProgressDialog::Kept(std::size_t index, Keep keep) {
    const bool wasWaiting = pending.IsWaiting(index);
    const bool isNew = keep();
    if (isNew && !wasWaiting) {
        (void)InvalidateWindow(controls[index].window);
    }
    return isNew;
}

void ProgressDialog::Throttle(bool anyNew, bool perLink) {
    if (anyNew) {
        repaint.Changed(dialog.window, perLink);
    } else {
        repaint.Unchanged(dialog.window, perLink);
    }
}

void ProgressDialog::KeepHeldPageStep() {
    if (!pageStep.held) return;
    pageStep.held = false;
    (void)pending.SetPosition(PAGE_BAR_INDEX, pageStep.position);
    if (pageStep.percent) {
        (void)pending.SetNumber(PAGE_PERCENT_INDEX, *pageStep.percent, PERCENT_SUFFIX);
        pageStep.percent.reset();
    }
}

void ProgressDialog::KeepHeldPageStepBefore(std::size_t index) {
    if (index == PAGE_BAR_INDEX || index == PAGE_PERCENT_INDEX) KeepHeldPageStep();
}

void ProgressDialog::HandOver() {
    KeepHeldPageStep();
    pending.HandOver(controls);
    pageStep.marked = false;
}

void ProgressDialog::SetCellText(ProgressCell cell, std::u16string_view text) {
    const std::size_t index = ControlIndexOf(cell);
    KeepHeldPageStepBefore(index);
    Throttle(Kept(index, [&] { return pending.SetText(index, text); }), IsPerLinkCell(cell));
}

void ProgressDialog::SetCellNumber(ProgressCell cell, std::uint32_t value) {
    const std::size_t index = ControlIndexOf(cell);
    KeepHeldPageStepBefore(index);
    Throttle(Kept(index, [&] { return pending.SetNumber(index, value); }), IsPerLinkCell(cell));
}

void ProgressDialog::SetCellDuration(ProgressCell cell, std::uint64_t milliseconds) {
    const std::size_t index = ControlIndexOf(cell);
    KeepHeldPageStepBefore(index);
    Throttle(Kept(index, [&] { return pending.SetDuration(index, milliseconds); }),
             IsPerLinkCell(cell));
}

void ProgressDialog::SetBarRange(ProgressBar bar, std::uint32_t total) {
    const std::size_t index = ControlIndexOf(bar);
    KeepHeldPageStepBefore(index);
    Throttle(Kept(index, [&] { return pending.SetRange(index, total); }), false);
}

void ProgressDialog::SetBarPosition(ProgressBar bar, std::uint32_t position) {
    const std::size_t index = ControlIndexOf(bar);
    KeepHeldPageStepBefore(index);
    Throttle(Kept(index, [&] { return pending.SetPosition(index, position); }),
             bar == ProgressBar::PAGE);
}

void ProgressDialog::SetPageStep(std::uint32_t position, std::optional<std::uint8_t> percent) {
    if (!pageStep.marked) {
        // Whether the held values differ from the shown ones is known only when they are
        // kept: the first step since the hand-over marks both controls, as a new value would.
        pageStep.marked = true;
        for (std::size_t index : {PAGE_BAR_INDEX, PAGE_PERCENT_INDEX}) {
            if (!pending.IsWaiting(index)) (void)InvalidateWindow(controls[index].window);
        }
    }
    pageStep.held = true;
    pageStep.position = position;
    if (percent) pageStep.percent = percent;
    Throttle(true, true);
}

void ProgressDialog::SetOkEnabled(bool enabled) {
    EnableWindow(OkButton(), enabled);
    EnableWindow(StopButton(), !enabled);
    (void)SetFocus(enabled ? OkButton() : StopButton());
    repaint.PaintNow(dialog.window);
}

LResult ProgressDialog::ProgressWndProc(WindowHandle window, MessageId message, WParam wParam,
                                        LParam lParam) {
    ProgressDialog* progressDialog = WindowObject<ProgressDialog>(window);
    if (progressDialog != nullptr && progressDialog->Handle(message, wParam, lParam)) return 0;
    return DefWindowProc(window, message, wParam, lParam);
}

void ProgressDialog::Stop() {
    // Pressed once is enough: the crawl ends at its next step.
    EnableWindow(StopButton(), false);
    if (stopHandler) stopHandler();
}

bool ProgressDialog::Handle(MessageId message, WParam wParam, LParam lParam) {
    if (message == WM_COMMAND && HighWord(wParam) == BN_CLICKED) {
        const WindowHandle sender = LParamToHandle(lParam);
        if (sender == OkButton()) {
            figures.Close();
        } else if (sender == StopButton()) {
            Stop();
        }
        return false;
    }
    if (message == WM_CLOSE) {
        // Escape and a window manager's close request: Stop while the crawl runs, OK after.
        if (IsWindowEnabled(OkButton())) {
            figures.Close();
        } else {
            Stop();
        }
        return true;
    }
    return false;
}

}  // namespace bw
