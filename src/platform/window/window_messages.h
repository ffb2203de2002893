#pragma once
// Message numbers, notification codes and control messages of the window layer.
// The values follow the classic desktop numbering so that message tables read
// as the callers expect; nothing depends on them beyond this process.

#include <cstdint>

#include "platform/window/window_types.h"

namespace bw {

// General window messages.
inline constexpr MessageId WM_DESTROY = 0x0002;
inline constexpr MessageId WM_SETTEXT = 0x000C;        // lParam: const char16_t* (NUL-terminated)
inline constexpr MessageId WM_GETTEXT = 0x000D;        // wParam: capacity, lParam: char16_t*
inline constexpr MessageId WM_GETTEXTLENGTH = 0x000E;  // answers the length in UTF-16 units
inline constexpr MessageId WM_CLOSE = 0x0010;
inline constexpr MessageId WM_SETFONT = 0x0030;  // wParam: FontHandle, lParam: redraw
inline constexpr MessageId WM_GETFONT = 0x0031;
inline constexpr MessageId WM_NOTIFY = 0x004E;   // lParam: const NotifyHeader* (or a record
                                                 // that starts with one)
inline constexpr MessageId WM_KEYDOWN = 0x0100;  // wParam: Qt key code
inline constexpr MessageId WM_CHAR = 0x0102;     // wParam: UTF-16 unit
inline constexpr MessageId WM_COMMAND = 0x0111;  // wParam: MakeWParam(id, code), lParam: sender
inline constexpr MessageId WM_HSCROLL = 0x0114;  // wParam: MakeWParam(code, pos), lParam: sender
inline constexpr MessageId WM_LBUTTONDOWN = 0x0201;  // lParam: MakeLParam(x, y) client position
inline constexpr MessageId WM_CUT = 0x0300;
inline constexpr MessageId WM_COPY = 0x0301;
inline constexpr MessageId WM_PASTE = 0x0302;
inline constexpr MessageId WM_CLEAR = 0x0303;
inline constexpr MessageId WM_USER = 0x0400;
inline constexpr MessageId WM_APP = 0x8000;

// Button control messages and notifications.
inline constexpr MessageId BM_GETCHECK = 0x00F0;
inline constexpr MessageId BM_SETCHECK = 0x00F1;  // wParam: BST_CHECKED or BST_UNCHECKED
inline constexpr MessageId BM_CLICK = 0x00F5;
inline constexpr WParam BST_UNCHECKED = 0;
inline constexpr WParam BST_CHECKED = 1;
inline constexpr std::uint16_t BN_CLICKED = 0;

// Edit control messages and notifications.
inline constexpr MessageId EM_SETSEL = 0x00B1;  // wParam start, lParam end (-1: end)
inline constexpr MessageId EM_SCROLL = 0x00B5;  // wParam SB_TOP or SB_BOTTOM
inline constexpr MessageId EM_GETLINECOUNT = 0x00BA;
inline constexpr MessageId EM_LIMITTEXT = 0x00C5;  // wParam: limit in UTF-16 units
inline constexpr MessageId EM_GETFIRSTVISIBLELINE = 0x00CE;
inline constexpr MessageId EM_REPLACESEL = 0x00C2;           // lParam: const char16_t*
inline constexpr MessageId EM_SETREADONLY = 0x00CF;          // wParam: 1 read-only
inline constexpr MessageId EM_EXLIMITTEXT = WM_USER + 53;    // lParam: limit
inline constexpr MessageId EM_SETBKGNDCOLOR = WM_USER + 67;  // lParam: colour 0x00BBGGRR
inline constexpr std::uint16_t EN_CHANGE = 0x0300;
inline constexpr std::uint16_t EN_UPDATE = 0x0400;
inline constexpr WParam SB_TOP = 6;
inline constexpr WParam SB_BOTTOM = 7;

// Combo box messages and notifications.
inline constexpr MessageId CB_GETCOUNT = 0x0146;
inline constexpr MessageId CB_ADDSTRING = 0x0143;  // lParam: const char16_t*; answers index
inline constexpr MessageId CB_GETCURSEL = 0x0147;  // answers the index or CB_ERR
inline constexpr MessageId CB_SETCURSEL = 0x014E;  // wParam: index
inline constexpr MessageId CB_RESETCONTENT = 0x014B;
inline constexpr LResult CB_ERR = -1;
inline constexpr std::uint16_t CBN_SELCHANGE = 1;

// List box messages and notifications.
inline constexpr MessageId LB_ADDSTRING = 0x0180;     // lParam: const char16_t*; answers index
inline constexpr MessageId LB_DELETESTRING = 0x0182;  // wParam: index; answers the count left
inline constexpr MessageId LB_RESETCONTENT = 0x0184;
inline constexpr MessageId LB_SETCURSEL = 0x0186;  // wParam: index (-1: none)
inline constexpr MessageId LB_GETCURSEL = 0x0188;  // answers the index or LB_ERR
inline constexpr MessageId LB_GETCOUNT = 0x018B;
inline constexpr LResult LB_ERR = -1;
inline constexpr std::uint16_t LBN_SELCHANGE = 1;

// Track bar messages and scroll codes (WM_HSCROLL).
inline constexpr MessageId TBM_GETPOS = WM_USER;
inline constexpr MessageId TBM_SETPOS = WM_USER + 5;  // wParam redraw, lParam position
inline constexpr MessageId TBM_SETRANGE =
    WM_USER + 6;  // wParam redraw, lParam MakeLParam(min, max)
inline constexpr MessageId TBM_GETRANGEMIN = WM_USER + 1;
inline constexpr MessageId TBM_GETRANGEMAX = WM_USER + 2;
inline constexpr std::uint16_t TB_LINEUP = 0;
inline constexpr std::uint16_t TB_LINEDOWN = 1;
inline constexpr std::uint16_t TB_PAGEUP = 2;
inline constexpr std::uint16_t TB_PAGEDOWN = 3;
inline constexpr std::uint16_t TB_THUMBPOSITION = 4;
inline constexpr std::uint16_t TB_THUMBTRACK = 5;
inline constexpr std::uint16_t TB_TOP = 6;
inline constexpr std::uint16_t TB_BOTTOM = 7;
inline constexpr std::uint16_t TB_ENDTRACK = 8;

// Progress bar messages.
inline constexpr MessageId PBM_SETPOS = WM_USER + 2;      // wParam position; answers the old one
inline constexpr MessageId PBM_SETRANGE32 = WM_USER + 6;  // wParam min, lParam max
inline constexpr MessageId PBM_GETPOS = WM_USER + 8;
inline constexpr MessageId PBM_GETRANGE = WM_USER + 7;  // wParam 0: max, 1: min

// Common notification codes (NotifyHeader::code).
inline constexpr int NM_CLICK = -2;
inline constexpr int NM_RETURN = -4;

// Notification record heading every WM_NOTIFY.
struct NotifyHeader {
    WindowHandle from = 0;
    std::uintptr_t idFrom = 0;
    int code = 0;
};

}  // namespace bw

namespace bw {

// NM_CLICK / NM_RETURN of a "SysLink" control: the activated anchor.
inline constexpr int LINK_URL_CAPACITY = 2084 + 32;
struct LinkNotify {
    NotifyHeader header;
    int link = 0;                          // index of the anchor in the markup
    char16_t url[LINK_URL_CAPACITY] = {};  // its href, NUL-terminated (cut if longer)
};

}  // namespace bw
