#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/window/control_desc.h"
#include "platform/window/window_types.h"
#include "reporting/progress_figures.h"
#include "reporting/progress_view.h"
#include "reporting/window/pending_control_values.h"
#include "reporting/window/progress_layout.h"
#include "reporting/window/repaint_throttle.h"

namespace bw {

// The "Site Parsing" dialog: the progress figures that the crawls update (Progress()) and
// the top-level window of class "ExSiteMapProgrsrDlg" that shows them, owned by the source
// panel's top-level window. The window exists from Show to Close; Close (the crawl's, or
// the user's OK) destroys it and sends WM_EX_CRAWL_FINISHED to the owner given to SetOwner.
// While the crawl runs Stop is enabled and OK is not; Stop (or Escape, or a close request from
// the window manager) runs the stop handler. Once OK is enabled Stop is disabled, OK has the
// focus, and Escape or a close request act as OK. The object must outlive its window.
// User-interface thread only.
class ProgressDialog final : public ProgressView {
  public:
    ProgressDialog();
    // Destroys the window if it is open, without notifying anyone.
    ~ProgressDialog() override;
    ProgressDialog(const ProgressDialog&) = delete;
    ProgressDialog& operator=(const ProgressDialog&) = delete;

    // Fills the descriptors of the dialog and its controls; creates nothing.
    void Layout(InstanceHandle instance, FontHandle font);
    // The window that owns the dialog and hears that a crawl is over: the source panel.
    void SetOwner(WindowHandle window) { owner = window; }
    // What Stop asks for: the end of the running crawl.
    void SetStopHandler(std::function<void()> handler) { stopHandler = std::move(handler); }

    // What the crawls call: Show, the figures, EnableOk, Close.
    ProgressFigures& Progress() { return figures; }

    WindowHandle DialogWindow() const { return dialog.window; }
    // The control at index of PROGRESS_CONTROLS; 0 while the dialog is closed.
    WindowHandle Control(std::size_t index) const { return controls[index].window; }
    WindowHandle CellWindow(ProgressCell cell) const { return Control(ControlIndexOf(cell)); }
    WindowHandle OkButton() const { return Control(OK_BUTTON_INDEX); }
    WindowHandle StopButton() const { return Control(STOP_BUTTON_INDEX); }

    [[nodiscard]] bool CreateDialog() override;
    void DestroyDialog() override;
    void SetCellText(ProgressCell cell, std::u16string_view text) override;
    // Keeps the number; the cell's text is written when the values are handed over.
    void SetCellNumber(ProgressCell cell, std::uint32_t value) override;
    // Keeps the duration; the cell's text is written when the values are handed over.
    void SetCellDuration(ProgressCell cell, std::uint64_t milliseconds) override;
    void SetBarRange(ProgressBar bar, std::uint32_t total) override;
    void SetBarPosition(ProgressBar bar, std::uint32_t position) override;
    // Holds the position and the percentage until the values are handed over or either
    // control gets another value.
    void SetPageStep(std::uint32_t position, std::optional<std::uint8_t> percent) override;
    void SetOkEnabled(bool enabled) override;

    // The procedure of the dialog's class: OK runs Close, Stop the stop handler; WM_CLOSE
    // follows the rule above.
    static LResult ProgressWndProc(WindowHandle window, MessageId message, WParam wParam,
                                   LParam lParam);

  private:
    // Handles a message of the dialog window; false to leave it to the default procedure.
    bool Handle(MessageId message, WParam wParam, LParam lParam);
    // Runs the stop handler, if one is set.
    void Stop();

    // Keeps a value for the control at index with keep (which answers whether the value is
    // new) and answers whether it is. The control's first new value after a hand-over also
    // marks it for the next paint, the throttle's or the event loop's, which hands the values
    // over should nothing read or paint the controls before.
    template <typename Keep>
    bool Kept(std::size_t index, Keep keep);
    // After values were kept: paints as the throttle allows (perLink: values that change
    // with every link of a page).
    void Throttle(bool anyNew, bool perLink);
    // Keeps the held page step in pending, if one is held.
    void KeepHeldPageStep();
    // Before a value for the control at index is kept: the held page step first, when the
    // control is the page bar or the percentage.
    void KeepHeldPageStepBefore(std::size_t index);
    // The refresher of the dialog and its controls: hands every value over.
    void HandOver();

    ProgressFigures figures;
    WindowHandle owner = 0;
    std::function<void()> stopHandler;
    ControlDesc dialog;
    std::array<ControlDesc, PROGRESS_CONTROL_COUNT> controls{};
    // The cell texts and bar figures given since the last paint: the controls get them only
    // when something paints or reads them (each has a refresher), so that a crawl's hundreds
    // of updates per page cost no window calls.
    PendingControlValues pending;
    // Paints only the controls marked since the last paint.
    RepaintThrottle repaint{RepaintThrottle::Coverage::MARKED_PARTS};
    // The last page step and the last percentage given with one since they were kept: link
    // extraction steps the page bar a hundred times per page, and only the last step before
    // a hand-over reaches the controls.
    struct HeldPageStep {
        bool held = false;
        bool marked = false;  // both controls are marked for painting since the hand-over
        std::uint32_t position = 0;
        std::optional<std::uint8_t> percent;
    } pageStep;
};

}  // namespace bw
