#include "shell/main_window.h"

#include "platform/window/image_lists.h"
#include "platform/window/message_loop.h"
#include "platform/window/program_messages.h"
#include "platform/window/window_api.h"
#include "shell/application.h"
#include "shell/program_resources.h"
#include "shell/source_panel.h"

namespace bw {

bool RegisterApplicationClasses(InstanceHandle instance) {
    RegisterProgramMenu();
    WindowClass mainClass{
        ProgramTexts().className.data(),        MainWndProc, 0, LoadIcon(instance, ICON_PROGRAM),
        LoadIcon(instance, ICON_PROGRAM_SMALL), MENU_MAIN};
    if (!RegisterWindowClass(mainClass)) return false;
    return RegisterWindowClass({SOURCE_PANEL_CLASS, ClientDlgProc, 0, 0, 0, 0});
}

LResult MainWndProc(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
    Application& application = *theApplication;
    switch (message) {
        case WM_COMMAND:
            if (LowWord(wParam) == COMMAND_ABOUT) {
                (void)application.aboutDialog.Open(window);
            } else if (LowWord(wParam) == COMMAND_EXIT) {
                SendMessage(window, WM_CLOSE, 0, 0);
            }
            break;
        case WM_DESTROY:
            PostQuitMessage(0);
            break;
        case WM_EX_DIALOG_CLOSED:
            EnableWindow(window, true);
            BringWindowToTop(window);
            break;
        default:
            break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace bw
