#pragma once
// The site-map panel's window in the source panel and its controls in creation order, in
// pixels inside the panel. The title's text is the heading given at layout.

#include <array>
#include <cstdint>

#include "platform/window/control_layout.h"
#include "platform/window/window_styles.h"

namespace bw {

inline constexpr std::uint32_t PANEL_CHILD = WS_CHILD | WS_VISIBLE;

inline constexpr ControlLayout PANEL_WINDOW = {
    u"ExTreeSiteMapDlg", u"", PANEL_CHILD, 0, 10, 125, 950, 360};

inline constexpr std::array<ControlLayout, 27> PANEL_CONTROLS = {{
    {u"Static", u"", PANEL_CHILD, 0, 0, 0, 740, 20},
    {u"Static", u" URL:", PANEL_CHILD, 0, 0, 20, 50, 20},
    {u"Static", u"", PANEL_CHILD, WS_EX_STATICEDGE, 50, 20, 690, 20},
    {u"SysTreeView32", u"", PANEL_CHILD | TVS_CHECKBOXES | TVS_SHOWSELALWAYS | TVS_HASLINES,
     WS_EX_STATICEDGE, 0, 40, 740, 298},
    {u"Static", u"Item Type:", PANEL_CHILD, 0, 745, 20, 80, 20},
    {u"Static", u"", PANEL_CHILD, WS_EX_STATICEDGE, 830, 20, 120, 20},
    {u"Static", u"Item State:", PANEL_CHILD, 0, 745, 40, 80, 20},
    {u"Static", u"", PANEL_CHILD, WS_EX_STATICEDGE, 830, 40, 120, 20},
    {u"Static", u"Inner Page Links:", PANEL_CHILD, 0, 745, 60, 120, 20},
    {u"Static", u"", PANEL_CHILD, WS_EX_STATICEDGE, 745, 80, 120, 20},
    {u"Static", u"Inner NOFOLLOW Page Links:", PANEL_CHILD, 0, 745, 100, 200, 20},
    {u"Static", u"", PANEL_CHILD, WS_EX_STATICEDGE, 745, 120, 120, 20},
    {u"Static", u"Outer Page Links:", PANEL_CHILD, 0, 745, 140, 120, 20},
    {u"Static", u"", PANEL_CHILD, WS_EX_STATICEDGE, 745, 160, 120, 20},
    {u"Static", u"Outer NOFOLLOW Page Links:", PANEL_CHILD, 0, 745, 180, 210, 20},
    {u"Static", u"", PANEL_CHILD, WS_EX_STATICEDGE, 745, 200, 120, 20},
    {u"Static", u"Last Modification:", PANEL_CHILD, 0, 745, 220, 120, 20},
    {u"Static", u"", PANEL_CHILD, WS_EX_STATICEDGE, 745, 240, 120, 20},
    {u"Static", u"Dates in Map", PANEL_CHILD, 0, 870, 220, 85, 20},
    {u"BUTTON", u"", PANEL_CHILD | BS_CHECKBOX, 0, 905, 240, 20, 20},
    {u"Static", u"Change Frequency:", PANEL_CHILD, 0, 745, 260, 150, 20},
    {u"COMBOBOX", u"", PANEL_CHILD | CBS_DROPDOWNLIST | WS_VSCROLL, 0, 745, 280, 205, 100},
    {u"Static", u"Priority:", PANEL_CHILD, 0, 745, 305, 150, 20},
    {u"msctls_trackbar32", u"", PANEL_CHILD, WS_EX_STATICEDGE, 745, 325, 150, 35},
    {u"Static", u"", PANEL_CHILD | SS_CENTER, WS_EX_STATICEDGE, 900, 330, 50, 25},
    {u"Static", u" Map Note:", PANEL_CHILD, 0, 0, 340, 80, 20},
    {u"Static", u"", PANEL_CHILD, WS_EX_STATICEDGE, 80, 340, 660, 20},
}};

}  // namespace bw
