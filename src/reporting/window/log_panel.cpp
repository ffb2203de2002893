#include "reporting/window/log_panel.h"

#include <algorithm>
#include <utility>

#include "platform/window/window_api.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_styles.h"
#include "reporting/window/read_only_view.h"
#include "reporting/window/view_text.h"

namespace bw {
namespace {

constexpr std::uint32_t CHILD = WS_CHILD | WS_VISIBLE;
constexpr std::uint32_t VIEW_STYLE = CHILD | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                                     ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL | ES_SAVESEL;
static_assert(VIEW_STYLE == 0x503081C4);

// wParam of EM_SETBKGNDCOLOR: use the system's face colour rather than lParam.
constexpr WParam SYSTEM_BACKGROUND = 1;
constexpr WParam TO_END = static_cast<WParam>(-1);
constexpr LParam TO_END_L = -1;

}  // namespace

LogPanel::~LogPanel() {
    HandOver();
    (void)SetWindowRefresher(logView.window, nullptr);
}

void LogPanel::Layout(InstanceHandle instance, FontHandle font) {
    // Fixed rows, each with a height and a class name: every fill succeeds.
    (void)panelWindow.Fill(10, 490, 740, 120, CLASS_NAME, 0, CHILD, font, u"", instance);
    (void)titleLabel.Fill(0, 0, 740, 20, u"Static", 0, CHILD, font, TITLE, instance);
    (void)logView.Fill(0, 20, 740, 100, u"RichEdit20W", WS_EX_STATICEDGE, VIEW_STYLE, font, u"",
                       instance);
    showTitle = true;
}

bool LogPanel::CreateWindows(WindowHandle parent) {
    WindowClass panelClass;
    panelClass.name = CLASS_NAME;
    panelClass.procedure = DefWindowProc;
    (void)RegisterWindowClass(panelClass);  // a class left from an earlier panel is fine

    const bool created = panelWindow.Create(parent) &&
                         (!showTitle || titleLabel.Create(panelWindow.window)) &&
                         logView.Create(panelWindow.window) && MakeReadOnlyForUser(logView.window);
    if (!created) {
        (void)panelWindow.Destroy();  // with whatever was created inside it
        titleLabel.Forget();
        logView.Forget();
        return false;
    }
    (void)SetAccessibleName(logView.window, TITLE);
    SendMessage(logView.window, EM_EXLIMITTEXT, 0, static_cast<LParam>(VIEW_TEXT_LIMIT));
    SendMessage(logView.window, EM_SETBKGNDCOLOR, SYSTEM_BACKGROUND, 0);
    DropWaiting();
    shownLength = 0;
    handedLength = 0;
    (void)SetWindowRefresher(logView.window, [this] { HandOver(); });
    return true;
}

void LogPanel::AppendText(std::u16string_view text) {
    if (text.empty() || !IsWindow(logView.window)) {
        return;
    }
    const std::size_t incoming = ViewLength(text);
    if (incoming >= VIEW_TEXT_LIMIT) {
        SetText(text);
        return;
    }
    if (shownLength + incoming > VIEW_TEXT_LIMIT) {
        // Each removal at the front costs the view a fixed effort far above that of an
        // entry, so it is done seldom, in steps.
        const std::size_t excess = shownLength + incoming - VIEW_TEXT_LIMIT;
        const std::size_t removed = std::min(shownLength, excess + TRIM_RESERVE);
        waitingRemoval += removed;
        shownLength -= removed;
    }
    if (!IsWaiting()) {
        (void)InvalidateWindow(logView.window);  // the event loop's paint brings it in
    }
    AppendShown(text, waitingText);
    shownLength += incoming;
    // The caret goes to the start of the last line, so that a long entry does not scroll
    // the starts of the lines out of view.
    waitingCaret = shownLength - LastLineLength(text);
}

void LogPanel::SetText(std::u16string_view text) {
    DropWaiting();
    const std::u16string_view tail = ViewTail(text, VIEW_TEXT_LIMIT);
    SendMessage(logView.window, WM_SETTEXT, 0, TerminatedCopy(tail));
    shownLength = IsWindow(logView.window) ? ViewLength(tail) : 0;
    handedLength = shownLength;
}

void LogPanel::ScrollToBottom() {
    if (IsWaiting()) {
        scrollWaiting = true;
    } else {
        SendMessage(logView.window, EM_SCROLL, SB_BOTTOM, 0);
    }
    repaint.Changed(logView.window);
}

void LogPanel::DropWaiting() {
    waitingText.clear();
    waitingRemoval = 0;
    scrollWaiting = false;
}

void LogPanel::HandOver() {
    if (!IsWaiting()) {
        return;
    }
    // Taken first: the messages below bring the view's refresher back here.
    handing.swap(waitingText);
    waitingText.clear();
    const std::size_t removal = std::exchange(waitingRemoval, 0);
    const bool scroll = std::exchange(scrollWaiting, false);
    const auto caret = static_cast<std::intptr_t>(waitingCaret);
    if (!handing.empty()) {
        if (removal > 0 && removal >= handedLength) {
            // All the view holds goes, and the start of the entries with it.
            const std::size_t dropped = removal - handedLength;
            SendMessage(logView.window, WM_SETTEXT, 0,
                        Terminated(ViewTail(handing, ViewLength(handing) - dropped)));
        } else {
            if (removal > 0) {
                RemoveFront(removal);
            }
            SendMessage(logView.window, EM_SETSEL, TO_END, TO_END_L);
            SendMessage(logView.window, EM_REPLACESEL, 0, Terminated(handing));
        }
        SendMessage(logView.window, EM_SETSEL, static_cast<WParam>(caret), caret);
    }
    // After the caret, even when the scroll was asked for before the last entries: the caret
    // starts the last line, so it is in view at the bottom either way.
    if (scroll) {
        SendMessage(logView.window, EM_SCROLL, SB_BOTTOM, 0);
    }
    handedLength = shownLength;
}

void LogPanel::RemoveFront(std::size_t count) {
    SendMessage(logView.window, EM_SETSEL, 0, static_cast<LParam>(count));
    ReplaceSelection({});
}

void LogPanel::ReplaceSelection(std::u16string_view text) {
    SendMessage(logView.window, EM_REPLACESEL, 0, TerminatedCopy(text));
}

LParam LogPanel::TerminatedCopy(std::u16string_view text) {
    terminated.clear();
    AppendShown(text, terminated);
    return reinterpret_cast<LParam>(terminated.c_str());
}

void LogPanel::AppendShown(std::u16string_view text, std::u16string& shown) {
    // The view takes NUL-terminated texts; a NUL inside an entry would cut it short. An entry
    // seldom holds one, and counting them costs far less than replacing unit by unit.
    const std::size_t start = shown.size();
    shown += text;
    if (std::count(text.begin(), text.end(), u'\0') > 0) {
        std::replace(shown.begin() + static_cast<std::ptrdiff_t>(start), shown.end(), u'\0',
                     u'\uFFFD');
    }
}

LParam LogPanel::Terminated(std::u16string_view end) {
    return reinterpret_cast<LParam>(end.data());
}

}  // namespace bw
