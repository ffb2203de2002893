#include "shell/main_window.h"

#include "platform/window/message_loop.h"
#include "platform/window/program_messages.h"
#include "platform/window/window_api.h"
#include "platform/window/window_styles.h"
#include "shell/program_identity.h"
#include "shell/program_resources.h"
#include "shell/program_texts.h"
#include "shell/string_table.h"

namespace bw {

bool MainWindow::Layout(InstanceHandle instance, FontHandle font) {
    const char16_t* aboutText = nullptr;
    const char16_t* banner = nullptr;
    return frame.Fill(5, 5, 980, 700, ProgramTexts().className.data(), 0,
                      WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME, 0,
                      ProgramTexts().title.data(), instance) &&
           FindStringResource(instance, STRING_ABOUT_TEXT, aboutText) &&
           FindStringResource(instance, STRING_PRODUCT_BANNER, banner) &&
           aboutDialog.Layout(instance, font, aboutText, banner, PRODUCT_URL);
}

bool MainWindow::Create() {
    if (frame.Create(0)) {
        (void)SetWindowObject(frame.window, this);
        statusBar = CreateStatusWindow(WS_CHILD | WS_VISIBLE, u"", frame.window, 0);
        if (statusBar != 0) return true;
    }
    Destroy();
    return false;
}

void MainWindow::Show() {
    ShowWindow(frame.window, SW_SHOW);
    UpdateWindow(frame.window);
}

void MainWindow::Destroy() {
    (void)SetWindowObject(frame.window, nullptr);
    (void)frame.Destroy();
    statusBar = 0;
}

LResult MainWindow::Procedure(WindowHandle window, MessageId message, WParam wParam,
                              LParam lParam) {
    MainWindow* mainWindow = WindowObject<MainWindow>(window);
    switch (message) {
        case WM_COMMAND:
            if (LowWord(wParam) == COMMAND_ABOUT && mainWindow != nullptr) {
                (void)mainWindow->aboutDialog.Open(window);
            } else if (LowWord(wParam) == COMMAND_CRAWL_OPTIONS && mainWindow != nullptr &&
                       mainWindow->openOptions) {
                mainWindow->openOptions(window);
            } else if (LowWord(wParam) == COMMAND_EXIT) {
                SendMessage(window, WM_CLOSE, 0, 0);
            } else if (mainWindow != nullptr && mainWindow->command) {
                mainWindow->command(LowWord(wParam));
            }
            break;
        case WM_CLOSE:
            if (mainWindow != nullptr && mainWindow->mayClose && !mainWindow->mayClose()) return 0;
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
