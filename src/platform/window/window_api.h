#pragma once
// The window layer: window classes, windows, messages and their attributes, on Qt Widgets.
//
// Contract, for every function here:
// - User-interface thread only. A QApplication must exist before the first window is made.
// - Window handles are unique for the run and never reused; a handle of a destroyed window
//   stays comparable, and every call with it fails harmlessly (false, 0 or empty).
// - Class names are compared without regard to letter case ("BUTTON" is "Button").
// - Built-in classes: "Static", "Button", "Edit", "COMBOBOX", "SysTreeView32",
//   "msctls_trackbar32", "msctls_progress32", "SysLink", "RichEdit20W" and
//   "msctls_statusbar32" (STATUSCLASSNAME). They notify their parent's procedure with
//   WM_COMMAND (MakeWParam(0, code), sender), WM_NOTIFY (a record headed by NotifyHeader)
//   and WM_HSCROLL (MakeWParam(code, position), sender).
// - Positions and sizes are pixels: a child's in its parent's client area; a top-level
//   window's on the screen, its size including caption and border. A top-level window made
//   with a parent is owned by that window's top-level window and stays above it.
// - No exception leaves these functions.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/window/window_types.h"

namespace bw {

inline constexpr char16_t STATUSCLASSNAME[] = u"msctls_statusbar32";

// A program window class. icon and smallIcon are IconHandles (0 none); menuId names a menu
// registered with RegisterMenu (0 none).
struct WindowClass {
    std::u16string name;
    WindowProc procedure = nullptr;
    std::uint32_t style = 0;
    IconHandle icon = 0;
    IconHandle smallIcon = 0;
    int menuId = 0;
};

// Registers a program class. False, changing nothing, when the name is empty, the procedure
// missing, or a class of that name (program or built-in) exists already.
[[nodiscard]] bool RegisterWindowClass(const WindowClass& windowClass);

// Creates a window of a program or built-in class; answers its handle, or 0 when the class
// is unknown, a WS_CHILD window has no live parent, or the parent is gone. A program window
// receives no creation message. text may be empty. The window shows at once when style has
// WS_VISIBLE (a child only once its parent shows).
WindowHandle CreateWindowEx(std::uint32_t exStyle, std::u16string_view className,
                            std::u16string_view text, std::uint32_t style, int x, int y, int width,
                            int height, WindowHandle parent, InstanceHandle instance);

// A status bar docked at the bottom of parent's client area.
WindowHandle CreateStatusWindow(std::uint32_t style, std::u16string_view text, WindowHandle parent,
                                std::uint32_t id);

// Destroys the window, the windows it owns and its children: each gets WM_DESTROY (the
// window before its children) and then its handle is dead. False when there is no window.
bool DestroyWindow(WindowHandle window);

// Calls the window's procedure at once and answers its result; 0 when there is no window.
LResult SendMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam);
// Queues the message through the event loop; it is dropped if the window is gone by then.
// False when there is no window now.
bool PostMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam);
// Default handling: WM_CLOSE destroys the window; WM_SETTEXT, WM_GETTEXT,
// WM_GETTEXTLENGTH, WM_SETFONT and WM_GETFONT act on the window; all else answers 0.
LResult DefWindowProc(WindowHandle window, MessageId message, WParam wParam, LParam lParam);
// Subclassing: installs a new procedure and answers the previous one (nullptr when there is
// no window). A subclass passes messages on with CallWindowProc.
WindowProc SetWindowProc(WindowHandle window, WindowProc procedure);
LResult CallWindowProc(WindowProc procedure, WindowHandle window, MessageId message, WParam wParam,
                       LParam lParam);

bool IsWindow(WindowHandle window);
// Enables or disables input to the window (a disabled top-level window also refuses to
// close). Answers true when the window was disabled before.
bool EnableWindow(WindowHandle window, bool enable);
// The window's own enabled flag (not its ancestors').
bool IsWindowEnabled(WindowHandle window);

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 5;
// Answers true when the window was visible before.
bool ShowWindow(WindowHandle window, int command);
// True when the window and all its ancestors are shown.
bool IsWindowVisible(WindowHandle window);
// Paints the window now.
bool UpdateWindow(WindowHandle window);
// Runs the window's refresher, then paints now what of its top-level window is marked for
// painting (InvalidateWindow, or a control whose value changed); what is not marked keeps
// its pixels. False when there is no window.
bool PaintMarkedParts(WindowHandle window);
// Marks the whole window for painting by the event loop. False when there is no window.
bool InvalidateWindow(WindowHandle window);
// Raises the window above its siblings (a top-level window is also activated).
bool BringWindowToTop(WindowHandle window);

// The window's rectangle in screen coordinates.
[[nodiscard]] bool GetWindowRect(WindowHandle window, Rect& rect);
// The client area: left and top 0.
[[nodiscard]] bool GetClientRect(WindowHandle window, Rect& rect);
[[nodiscard]] bool ScreenToClient(WindowHandle window, Point& point);
[[nodiscard]] bool ClientToScreen(WindowHandle window, Point& point);
// Moves and sizes the window (same units as CreateWindowEx).
bool MoveWindow(WindowHandle window, int x, int y, int width, int height);

// Texts go through WM_SETTEXT and WM_GETTEXT, so controls and subclasses see them.
bool SetWindowText(WindowHandle window, std::u16string_view text);
int GetWindowTextLength(WindowHandle window);
// Copies at most capacity - 1 units and a NUL; answers the number copied (0 on failure).
int GetWindowText(WindowHandle window, char16_t* buffer, int capacity);
std::u16string GetWindowTextString(WindowHandle window);

// A child's parent, or a top-level window's owner; 0 when none.
WindowHandle GetParent(WindowHandle window);
std::u16string GetClassName(WindowHandle window);
std::uint32_t GetWindowStyle(WindowHandle window);
std::uint32_t GetWindowExStyle(WindowHandle window);

bool SetFocus(WindowHandle window);

// The name assistive technology gives the window: what the user reads beside a control. A
// window without one has the toolkit's (a button's text). False when there is no window.
bool SetAccessibleName(WindowHandle window, std::u16string_view name);
// Names control after the label that stands for it: the label's text up to its first ':',
// without the spaces around it ("HTTP URL: http://" names it "HTTP URL").
bool NameAfterLabel(WindowHandle control, WindowHandle label);

// The object that a program window's procedure serves, kept in the window's record: set once
// after creation, read by the procedure for every message. Not owned; the object must outlive
// the window or be taken away with nullptr. False when there is no window.
bool SetWindowObject(WindowHandle window, void* object);
// The window's object, or nullptr (none set, or no window).
void* GetWindowObject(WindowHandle window);
// The window's object as T, as set by its owner; nullptr when none.
template <class T>
T* WindowObject(WindowHandle window) {
    return static_cast<T*>(GetWindowObject(window));
}

// A window whose values its owner keeps and hands over in bursts (a label or bar that a
// crawl changes hundreds of times between two paints) gets a refresher that hands them over
// at once. The layer calls it before it passes on any message sent to the window (reads of
// its text or position included), sets its text, paints it (UpdateWindow, and every paint
// or grab of its widgets), shows, hides or destroys it, and before its widgets take input;
// so whatever reads, paints or uses the window meets the values given last. The refresher may call
// this layer for the window and so be called again from within itself: it must then find nothing
// left to do. An empty refresher removes the one set. False when there is no window.
bool SetWindowRefresher(WindowHandle window, std::function<void()> refresher);
// Screen position of the last mouse button event delivered to a window of ours.
Point GetMessagePos();

}  // namespace bw
