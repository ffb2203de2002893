#pragma once
// The window that holds the windows a benchmark measures.

#include "platform/window/window_api.h"
#include "platform/window/window_styles.h"

namespace bw::bench {

// A shown top-level window of its own class at 5, 5; 0 when it cannot be created.
inline WindowHandle MakeHostWindow(int width, int height) {
    WindowClass hostClass;
    hostClass.name = u"BenchHost";
    hostClass.procedure = DefWindowProc;
    (void)RegisterWindowClass(hostClass);  // registered by an earlier run: fine
    return CreateWindowEx(0, hostClass.name, u"", WS_VISIBLE | WS_CAPTION, 5, 5, width, height, 0,
                          0);
}

}  // namespace bw::bench
