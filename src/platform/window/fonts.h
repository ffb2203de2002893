#pragma once
// Fonts. A LogFont describes a face: height is the character cell height in pixels
// (ascent plus descent), width the average character width in pixels (0: the face's own).

#include <string>

#include "platform/window/window_types.h"

namespace bw {

struct LogFont {
    int height = 0;
    int width = 0;
    int weight = 400;
    std::u16string faceName;
};

// The platform's default proportional font: Liberation Sans, cell 12, width 8.
LogFont GetStockVariableFont();
// Answers a font handle for WM_SETFONT, 0 when height is not positive. Released with
// DeleteFont; windows that use it keep their copy.
FontHandle CreateFontIndirect(const LogFont& font);
bool DeleteFont(FontHandle font);

}  // namespace bw
