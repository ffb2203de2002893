#include "reporting/window/progress_layout.h"

#include "platform/window/window_styles.h"

namespace bw {
namespace {

constexpr std::uint32_t CHILD = WS_CHILD | WS_VISIBLE;
constexpr std::uint32_t CELL = CHILD | SS_CENTER;

constexpr ControlLayout Label(const char16_t* text, std::uint16_t x, std::uint16_t y,
                              std::uint16_t width) {
    return {u"Static", text, CHILD, 0, x, y, width, 20};
}
constexpr ControlLayout Cell(std::uint16_t x, std::uint16_t y, std::uint16_t width = 100) {
    return {u"Static", u"", CELL, WS_EX_STATICEDGE, x, y, width, 20};
}
constexpr ControlLayout Bar(std::uint16_t y) {
    return {u"msctls_progress32", u"", CHILD, WS_EX_CLIENTEDGE, 60, y, 600, 30};
}

}  // namespace

const ControlLayout PROGRESS_DIALOG = {
    u"ExSiteMapProgrsrDlg", u"Site Parsing", WS_VISIBLE | WS_CAPTION, 0, 50, 50, 800, 360};

const std::array<ControlLayout, PROGRESS_CONTROL_COUNT> PROGRESS_CONTROLS = {{
    Label(u"Site:", 5, 10, 50),
    Bar(5),
    {u"Static", u"", CELL, WS_EX_CLIENTEDGE, 665, 10, 120, 20},
    Label(u"URL:", 5, 45, 50),
    {u"Static", u"", CHILD, WS_EX_STATICEDGE, 60, 45, 725, 20},
    Label(u"Page:", 5, 80, 50),
    Bar(75),
    Cell(665, 80, 70),
    Label(u"Estimated Time:", 5, 115, 120),
    Cell(130, 115, 140),
    Label(u"Elapsed Time:", 5, 140, 120),
    Cell(130, 140, 140),
    Label(u"Links Statistics", 5, 170, 190),
    Label(u"Page", 200, 170, 100),
    Label(u"Repeated", 300, 170, 100),
    Label(u"Site", 400, 170, 100),
    Label(u"Repeated", 500, 170, 100),
    Label(u"Inner Links:", 5, 190, 190),
    Cell(200, 190),
    Cell(300, 190),
    Cell(400, 190),
    Cell(500, 190),
    Label(u"Inner NOFOLLOW Links:", 5, 210, 190),
    Cell(200, 210),
    Cell(300, 210),
    Cell(400, 210),
    Cell(500, 210),
    Label(u"Outer Links:", 5, 230, 190),
    Cell(200, 230),
    Cell(400, 230),
    Label(u"Outer NOFOLLOW Links:", 5, 250, 190),
    Cell(200, 250),
    Cell(400, 250),
    {u"Button", u"OK", CHILD | BS_DEFPUSHBUTTON, 0, 410, 280, 100, 30},
    {u"Button", u"Stop", CHILD | BS_PUSHBUTTON, 0, 290, 280, 100, 30},
}};

const std::array<AccessibleControlName, 19> PROGRESS_ACCESSIBLE_NAMES = {{
    {1, u"Site"},
    {2, u"Site pages read / known"},
    {4, u"URL"},
    {6, u"Page"},
    {7, u"Page read"},
    {9, u"Estimated Time"},
    {11, u"Elapsed Time"},
    {18, u"Inner Links, Page"},
    {19, u"Inner Links, Page Repeated"},
    {20, u"Inner Links, Site"},
    {21, u"Inner Links, Site Repeated"},
    {23, u"Inner NOFOLLOW Links, Page"},
    {24, u"Inner NOFOLLOW Links, Page Repeated"},
    {25, u"Inner NOFOLLOW Links, Site"},
    {26, u"Inner NOFOLLOW Links, Site Repeated"},
    {28, u"Outer Links, Page"},
    {29, u"Outer Links, Site"},
    {31, u"Outer NOFOLLOW Links, Page"},
    {32, u"Outer NOFOLLOW Links, Site"},
}};

}  // namespace bw
