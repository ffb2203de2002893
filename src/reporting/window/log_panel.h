#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/window/control_desc.h"
#include "platform/window/window_types.h"
#include "reporting/log_view.h"
#include "reporting/window/repaint_throttle.h"

namespace bw {

// The "ExMessageWndDlg" panel of the processing log: a "Processing Log" title over a
// read-only rich-edit view. It shows what ProcessingLog hands it; each entry is appended
// at a cost that depends on the entry alone. The view keeps at most VIEW_TEXT_LIMIT
// characters (a CR LF line break counting as one, as the view stores it): when an entry
// would pass that, the oldest characters give way, TRIM_RESERVE more than needed so that
// this happens once per few hundred entries. The view thus always shows the end of the
// log, at least VIEW_TEXT_LIMIT - TRIM_RESERVE characters of it once it is that long.
// While a crawl keeps the event loop waiting, the view is painted as it scrolls. Entries
// reach the view in bursts, when it is painted, read or used (its refresher), each burst as
// the entries one by one would have left it: a crawl logs an entry per page.
// User-interface thread only.
class LogPanel final : public LogView {
  public:
    static constexpr char16_t CLASS_NAME[] = u"ExMessageWndDlg";
    static constexpr char16_t TITLE[] = u"Processing Log";
    static constexpr std::size_t TRIM_RESERVE = 16384;

    LogPanel() = default;
    // Hands what waits to the view, which may outlive the panel, and leaves it alone after.
    ~LogPanel() override;
    LogPanel(const LogPanel&) = delete;
    LogPanel& operator=(const LogPanel&) = delete;

    // Fills the descriptors of the panel, its title and its view; creates nothing.
    void Layout(InstanceHandle instance, FontHandle font);
    // Creates the panel, its title and its view as children of parent, with the text limit,
    // the button-face background and the read-only behaviour. Failure: false, and nothing
    // of the panel remains.
    [[nodiscard]] bool CreateWindows(WindowHandle parent);

    void AppendText(std::u16string_view text) override;
    void SetText(std::u16string_view text) override;
    void ScrollToBottom() override;

    WindowHandle PanelWindow() const { return panelWindow.window; }
    WindowHandle TitleLabel() const { return titleLabel.window; }
    WindowHandle ViewWindow() const { return logView.window; }

  private:
    bool IsWaiting() const { return !waitingText.empty() || scrollWaiting; }
    // Hands what came since the last hand-over to the view: the removals at the front, the
    // text, the caret and the scroll to the last line.
    void HandOver();
    // Forgets what waits: the view's whole text is about to be set.
    void DropWaiting();
    // Removes the first count characters of the view.
    void RemoveFront(std::size_t count);
    // Replaces the view's selection with text.
    void ReplaceSelection(std::u16string_view text);
    // text as a NUL-terminated message argument, valid until the next call; a NUL inside it
    // shows as U+FFFD.
    LParam TerminatedCopy(std::u16string_view text);
    // Appends text to shown with each NUL as U+FFFD, as the view is to show it.
    static void AppendShown(std::u16string_view text, std::u16string& shown);
    // The message argument for end, which must end where a std::u16string ends (its NUL).
    static LParam Terminated(std::u16string_view end);

    ControlDesc titleLabel;
    bool showTitle = false;
    ControlDesc panelWindow;
    ControlDesc logView;
    // Characters in the view once what waits is in, a CR LF pair counted once.
    std::size_t shownLength = 0;
    std::size_t handedLength = 0;  // characters the view holds itself
    // What waits for the next hand-over.
    std::u16string waitingText;      // the entries, to be appended, NULs shown as U+FFFD
    std::size_t waitingRemoval = 0;  // characters to remove from the front before that
    std::size_t waitingCaret = 0;    // where the caret goes after it
    bool scrollWaiting = false;      // a scroll to the last line
    std::u16string handing;          // reused room for the text being handed over
    std::u16string terminated;       // reused NUL-terminated copy of a text sent to the view
    RepaintThrottle repaint;
};

}  // namespace bw
